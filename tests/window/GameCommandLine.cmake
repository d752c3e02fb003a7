# The game's command line: help, refused options and values, a missing or damaged catalogue, and
# a level the catalogue lacks. Called by CTest with GAME, SHIPPED (the shipped catalogue), DATA (a
# folder of level files and the content storage that take the place of the shipped levels),
# DAMAGED (a damaged catalogue) and WORK set; nothing here opens a window.
include("${CMAKE_CURRENT_LIST_DIR}/CatalogueCopy.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/TestRun.cmake")
use_private_home("${WORK}")
set(catalogue "${WORK}/catalogue")
copy_catalogue_with_fixture("${SHIPPED}" "${DATA}" "${catalogue}")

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
expect(2 "a swipe is X,Y,SIDE with SIDE right, up, left or down, not \"1,2,sideways\"" --swipe 1,2,sideways)
expect(2 "a swipe is X,Y,SIDE.*not \"1,,up\"" --swipe 1,,up)
expect(2 "--swipe needs X,Y,SIDE" --swipe)
expect(2 "a drag is cells X,Y joined by ':', then \\+FRAMES to hold, not \"1,2:3\"" --drag 1,2:3)
expect(2 "a drag is cells.*not \"1,2\\+x\"" --drag 1,2+x)
expect(2 "--drag needs X,Y:X,Y" --drag)
expect(2 "--press needs a level ID or a button ID" --press)
expect(2 "--press plays the game from its map, not a LEVEL" --press StartLevel Meadow_1)
expect(1 "no data catalogue at" --data "${WORK}/no-such-catalogue")
# Each fault is logged with its file, then the game names the catalogue that failed.
expect(1 "LevelsPreview.ks: The list \"scripts\" holds a Platform.ClipTrack.*pindlewood: the data catalogue at [^\n]*damaged is damaged: [0-9]+ problems"
       --data "${DAMAGED}")
# A catalogue without body templates cannot show anything.
set(bodiless "${WORK}/bodiless")
file(REMOVE_RECURSE "${bodiless}")
file(COPY "${catalogue}/" DESTINATION "${bodiless}")
file(REMOVE_RECURSE "${bodiless}/Bodies")
expect(1 "holds no documents in Bodies/.*is damaged: 1 problem," --data "${bodiless}")
# Nor one without its texts, or with a cut colour scheme.
set(textless "${WORK}/textless")
file(REMOVE_RECURSE "${textless}")
file(COPY "${catalogue}/" DESTINATION "${textless}")
file(REMOVE "${textless}/Localization/English.ks")
file(READ "${textless}/Data/TintScheme.ks" scheme LIMIT 40)
file(WRITE "${textless}/Data/TintScheme.ks" "${scheme}")
expect(1 "TintScheme.ks is cut off.*Localization/English.ks is missing.*is damaged: 2 problems," --data "${textless}")
expect(1 "the catalogue has no level \"Nowhere_9\".*Levels: Fixture_1" --data "${catalogue}" Nowhere_9)
# A level ID from the command line is shown with its control characters escaped.
string(ASCII 27 escape)
expect(1 "the catalogue has no level \"Nowhere\\\\x1B\\[2J\\\\x0A\"" --data "${catalogue}" "Nowhere${escape}[2J\n")
# A cut body file is one problem, logged once, although the content prototypes look into the
# bodies as well.
set(cut "${WORK}/cut-body")
file(REMOVE_RECURSE "${cut}")
file(COPY "${SHIPPED}/" DESTINATION "${cut}")
file(READ "${cut}/Bodies/Board.ks" board LIMIT 500)
file(WRITE "${cut}/Bodies/Board.ks" "${board}")
expect(1 "Bodies/Board.ks is cut off.*is damaged: 1 problem," --data "${cut}")
