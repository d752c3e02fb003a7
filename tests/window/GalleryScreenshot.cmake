# Runs the gallery in a virtual X display until it saves a screenshot, then checks the picture.
# Called by CTest with GALLERY, CHECK, XVFB_RUN and PICTURE set.
include("${CMAKE_CURRENT_LIST_DIR}/TestRun.cmake")
file(REMOVE "${PICTURE}")
skip_leak_check()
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
