# Runs the UI preview in a virtual X display until it saves a screenshot of a scene, then checks
# that the picture shows the scene's fills. Called by CTest with PREVIEW, CHECK, XVFB_RUN, SCENE,
# PICTURE and COLORS (a list of RRGGBB) set.
include("${CMAKE_CURRENT_LIST_DIR}/TestRun.cmake")
file(REMOVE "${PICTURE}")
skip_leak_check()
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 640x1000x24"
            "${PREVIEW}" "${SCENE}" --screenshot "${PICTURE}" --frames 30 --size 360x640 --mute
    RESULT_VARIABLE ran
    TIMEOUT 60)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "The UI preview did not save a screenshot of \"${SCENE}\" (${ran})")
endif()
check_colors("${CHECK}" "${PICTURE}" "${COLORS}" "The UI screenshot ${PICTURE} does not show the scene \"${SCENE}\"")
