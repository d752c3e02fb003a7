# Opens a level in the game's window in a virtual X display until it saves a screenshot, then
# checks the picture cell by cell. Called by CTest with GAME, CHECK, XVFB_RUN, DATA (the data
# catalogue, or with SHIPPED a folder of level files and the content storage that take the place
# of the shipped catalogue's levels), LEVEL, PICTURE and WORK set; FRAMES (120 when not set) and
# SWIPES (cells and sides the game swipes in turn, "X,Y,SIDE X,Y,SIDE") and DRAGS (the paths of
# cells a finger draws, after the swipes: "X,Y:X,Y:X,Y X,Y") are optional.
include("${CMAKE_CURRENT_LIST_DIR}/CatalogueCopy.cmake")
file(REMOVE "${PICTURE}")
set(catalogue "${DATA}")
if(DEFINED SHIPPED)
    set(catalogue "${WORK}/catalogue")
    copy_catalogue_with_fixture("${SHIPPED}" "${DATA}" "${catalogue}")
endif()
# The game's own files (settings, save data) go to the test's folder, not the user's.
set(ENV{XDG_DATA_HOME} "${WORK}/home/data")
set(ENV{XDG_CONFIG_HOME} "${WORK}/home/config")
file(REMOVE_RECURSE "${WORK}/home")
# As for the gallery: the leak checker cannot tell the graphics stack's allocations from ours.
if(DEFINED ENV{ASAN_OPTIONS})
    set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:detect_leaks=0")
else()
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()
set(frames 120)
if(DEFINED FRAMES)
    set(frames ${FRAMES})
endif()
set(swipes)
if(DEFINED SWIPES)
    separate_arguments(swipeList UNIX_COMMAND "${SWIPES}")
    foreach(swipe IN LISTS swipeList)
        list(APPEND swipes --swipe ${swipe})
    endforeach()
endif()
if(DEFINED DRAGS)
    separate_arguments(dragList UNIX_COMMAND "${DRAGS}")
    foreach(drag IN LISTS dragList)
        list(APPEND swipes --drag ${drag})
    endforeach()
endif()
set(size 540x960)
execute_process(
    COMMAND "${XVFB_RUN}" -a -s "-screen 0 640x1024x24"
            "${GAME}" --data "${catalogue}" --screenshot "${PICTURE}" --frames ${frames} --size ${size} --mute ${swipes} "${LEVEL}"
    RESULT_VARIABLE ran
    TIMEOUT 90)
if(NOT ran EQUAL 0)
    message(FATAL_ERROR "The game did not save a screenshot of ${LEVEL} (${ran})")
endif()
execute_process(COMMAND "${CHECK}" --data "${catalogue}" --size ${size} --frames ${frames} ${swipes} "${LEVEL}" "${PICTURE}"
                RESULT_VARIABLE checked)
if(NOT checked EQUAL 0)
    message(FATAL_ERROR "The screenshot ${PICTURE} of ${LEVEL} does not show the board as it stands")
endif()
