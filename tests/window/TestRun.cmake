# What the scripts of the window's tests share around the programs they run.

# The game's own files (settings, save data) go to the test's folder WORK, not the user's: a fresh
# player.
function(use_private_home work)
    set(ENV{XDG_DATA_HOME} "${work}/home/data")
    set(ENV{XDG_CONFIG_HOME} "${work}/home/config")
    file(REMOVE_RECURSE "${work}/home")
endfunction()

# Under the sanitizers the system's graphics stack (D-Bus, Mesa's driver, unloaded at exit) keeps
# allocations the leak checker cannot tell from ours; address and behaviour checks stay on, and
# the window's pure parts are leak-checked in their unit tests.
function(skip_leak_check)
    if(DEFINED ENV{ASAN_OPTIONS})
        set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
    else()
        set(ENV{ASAN_OPTIONS} "detect_leaks=0")
    endif()
endfunction()

# Appends to the list OUT the option FLAG before each of the space-separated values in TEXT
# (none when TEXT is empty or not set).
function(append_each_with out flag text)
    separate_arguments(values UNIX_COMMAND "${text}")
    set(options ${${out}})
    foreach(value IN LISTS values)
        list(APPEND options ${flag} ${value})
    endforeach()
    set(${out} ${options} PARENT_SCOPE)
endfunction()

# Checks with CHECK that PICTURE shows the fills of COLORS (a list of RRGGBB); fails the test
# with FAILURE when it does not.
function(check_colors check picture colors failure)
    set(arguments)
    foreach(color IN LISTS colors)
        list(APPEND arguments --color ${color})
    endforeach()
    execute_process(COMMAND "${check}" "${picture}" ${arguments} RESULT_VARIABLE checked)
    if(NOT checked EQUAL 0)
        message(FATAL_ERROR "${failure}")
    endif()
endfunction()
