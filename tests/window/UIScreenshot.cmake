# Runs the UI preview in a virtual X display until it saves a screenshot of a scene, then checks
# that the picture shows the scene's fills. Called by CTest with PREVIEW, CHECK, XVFB_RUN, SCENE,
# PICTURE and COLORS (a list of RRGGBB) set.
file(REMOVE "${PICTURE}")
# As for the gallery: the graphics stack keeps allocations the leak checker cannot tell from ours.
if(DEFINED ENV{ASAN_OPTIONS})
    set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
else()
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 640x1000x24"
            "${PREVIEW}" "${SCENE}" --screenshot "${PICTURE}" --frames 30 --size 360x640 --mute
    RESULT_VARIABLE ran
    TIMEOUT 60)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "The UI preview did not save a screenshot of \"${SCENE}\" (${ran})")
endif()
set(arguments)
foreach(color IN LISTS COLORS)
    list(APPEND arguments --color ${color})
endforeach()
execute_process(COMMAND "${CHECK}" "${PICTURE}" ${arguments} RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "The UI screenshot ${PICTURE} does not show the scene \"${SCENE}\"")
endif()
