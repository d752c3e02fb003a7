# Runs the gallery in a virtual X display until it saves a screenshot, then checks the picture.
# Called by CTest with GALLERY, CHECK, XVFB_RUN and PICTURE set.
file(REMOVE "${PICTURE}")
# Under the sanitizers the system's graphics stack (D-Bus, Mesa's driver, unloaded at exit) keeps
# allocations the leak checker cannot tell from ours; address and behaviour checks stay on, and
# the window's pure parts are leak-checked in their unit tests.
if(DEFINED ENV{ASAN_OPTIONS})
    set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
else()
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 640x800x24"
            "${GALLERY}" --screenshot "${PICTURE}" --frames 30 --size 270x480 --mute
    RESULT_VARIABLE ran
    TIMEOUT 60)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "The gallery did not save a screenshot (${ran})")
endif()
execute_process(COMMAND "${CHECK}" "${PICTURE}" RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "The gallery's screenshot ${PICTURE} shows nothing drawn")
endif()
