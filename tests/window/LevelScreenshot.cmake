# Opens a level in the game's window in a virtual X display until it saves a screenshot, then
# checks the picture cell by cell. Called by CTest with GAME, CHECK, XVFB_RUN, DATA (the data
# catalogue, or with SHIPPED a folder of level files and the content storage that take the place
# of the shipped catalogue's levels), LEVEL, PICTURE and WORK set; FRAMES (120 when not set) and
# SWIPES (cells and sides the game swipes in turn, "X,Y,SIDE X,Y,SIDE") and DRAGS (the paths of
# cells a finger draws, after the swipes: "X,Y:X,Y:X,Y X,Y") are optional.
include("${CMAKE_CURRENT_LIST_DIR}/CatalogueCopy.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/TestRun.cmake")
file(REMOVE "${PICTURE}")
set(catalogue "${DATA}")
if(DEFINED SHIPPED)
    set(catalogue "${WORK}/catalogue")
    copy_catalogue_with_fixture("${SHIPPED}" "${DATA}" "${catalogue}")
endif()
use_private_home("${WORK}")
skip_leak_check()
set(frames 120)
if(DEFINED FRAMES)
    set(frames ${FRAMES})
endif()
# The swipes, then the drags, as the game and the check take them.
set(moves)
append_each_with(moves --swipe "${SWIPES}")
append_each_with(moves --drag "${DRAGS}")
set(size 540x960)
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 640x1024x24"
            "${GAME}" --data "${catalogue}" --screenshot "${PICTURE}" --frames ${frames} --size ${size} --mute ${moves} "${LEVEL}"
    RESULT_VARIABLE ran
    TIMEOUT 90)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "The game did not save a screenshot of ${LEVEL} (${ran})")
endif()
execute_process(COMMAND "${CHECK}" --data "${catalogue}" --size ${size} --frames ${frames} ${moves} "${LEVEL}" "${PICTURE}"
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "The screenshot ${PICTURE} of ${LEVEL} does not show the board as it stands")
endif()
