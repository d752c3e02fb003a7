# Starts the game without a level in a virtual X display, presses what PRESSES names in turn (the
# map's level buttons by level ID, UI buttons by ID), saves a screenshot after FRAMES frames and
# checks that it shows the fills of COLORS (a list of RRGGBB). Called by CTest with GAME, CHECK,
# XVFB_RUN, DATA, FRAMES, PICTURE, WORK and COLORS set; PRESSES is optional.
include("${CMAKE_CURRENT_LIST_DIR}/TestRun.cmake")
file(REMOVE "${PICTURE}")
# A fresh player, on the first world's map.
use_private_home("${WORK}")
skip_leak_check()
set(presses)
append_each_with(presses --press "${PRESSES}")
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 640x1024x24"
            "${GAME}" --data "${DATA}" --screenshot "${PICTURE}" --frames ${FRAMES} --size 540x960 --mute ${presses}
    RESULT_VARIABLE ran
    TIMEOUT 120)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "The game did not save a screenshot after ${FRAMES} frames (${ran})")
endif()
check_colors("${CHECK}" "${PICTURE}" "${COLORS}"
             "The screenshot ${PICTURE} does not show what the game should show after ${FRAMES} frames")
