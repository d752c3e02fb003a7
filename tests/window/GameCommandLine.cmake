# The game's command line: help, refused options and values, and a level the catalogue lacks.
# Called by CTest with GAME, DATA and WORK set; nothing here opens a window.
set(ENV{XDG_DATA_HOME} "${WORK}/home/data")
set(ENV{XDG_CONFIG_HOME} "${WORK}/home/config")
file(REMOVE_RECURSE "${WORK}/home")

function(expect code pattern)
    execute_process(COMMAND "${GAME}" ${ARGN} RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(NOT ran EQUAL ${code})
        message(FATAL_ERROR "pindlewood ${ARGN}: exit ${ran}, wanted ${code}\n${out}${err}")
    endif()
    if(NOT "${out}${err}" MATCHES "${pattern}")
        message(FATAL_ERROR "pindlewood ${ARGN}: says\n${out}${err}\nwhich lacks \"${pattern}\"")
    endif()
endfunction()

expect(0 "Usage: pindlewood" --help)
expect(2 "unknown option \"--no-such-option\"" --no-such-option)
expect(2 "--frames needs a whole number" --screenshot x.png --frames 0)
expect(2 "--size needs WIDTHxHEIGHT" --size 12)
expect(2 "--data needs a value" --data)
expect(2 "one level at a time" Meadow_1 Meadow_2)
expect(1 "no data catalogue at" --data "${WORK}/no-such-catalogue")
expect(1 "the catalogue has no level \"Nowhere_9\".*Levels: Fixture_1" --data "${DATA}" Nowhere_9)
