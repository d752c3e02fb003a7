# Starts the game without a level in a virtual X display, presses what PRESSES names in turn (the
# map's level buttons by level ID, UI buttons by ID), saves a screenshot after FRAMES frames and
# checks that it shows the fills of COLORS (a list of RRGGBB). Called by CTest with GAME, CHECK,
# XVFB_RUN, DATA, FRAMES, PICTURE, WORK and COLORS set; PRESSES is optional.
file(REMOVE "${PICTURE}")
# The game's own files (settings, save data) go to the test's folder, not the user's: a fresh
# player, on the first world's map.
set(ENV{XDG_DATA_HOME} "${WORK}/home/data")
set(ENV{XDG_CONFIG_HOME} "${WORK}/home/config")
file(REMOVE_RECURSE "${WORK}/home")
# As for the gallery: the leak checker cannot tell the graphics stack's allocations from ours.
if(DEFINED ENV{ASAN_OPTIONS})
    set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
else()
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()
set(presses)
if(DEFINED PRESSES)
    separate_arguments(pressList UNIX_COMMAND "${PRESSES}")
    foreach(press IN LISTS pressList)
        list(APPEND presses --press ${press})
    endforeach()
endif()
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 640x1024x24"
            "${GAME}" --data "${DATA}" --screenshot "${PICTURE}" --frames ${FRAMES} --size 540x960 --mute ${presses}
    RESULT_VARIABLE ran
    TIMEOUT 120)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "The game did not save a screenshot after ${FRAMES} frames (${ran})")
endif()
set(arguments)
foreach(color IN LISTS COLORS)
    list(APPEND arguments --color ${color})
endforeach()
execute_process(COMMAND "${CHECK}" "${PICTURE}" ${arguments} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "The screenshot ${PICTURE} does not show what the game should show after ${FRAMES} frames")
endif()
