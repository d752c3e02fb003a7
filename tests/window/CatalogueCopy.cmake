# A copy of the shipped catalogue (SHIPPED) with the fixture's folder (DATA) laid over it: the
# shipped levels go, the fixture's files take the place of the shipped ones of the same name.
# file(COPY) skips a file whose copy has the same time stamp, and a fresh checkout gives the
# shipped and the fixture's files the same one, so the files to be laid over are removed first.
function(copy_catalogue_with_fixture shipped fixture catalogue)
    file(REMOVE_RECURSE "${catalogue}")
    file(COPY "${shipped}/" DESTINATION "${catalogue}")
    file(REMOVE_RECURSE "${catalogue}/LevelScriptOrdered")
    file(GLOB_RECURSE overlaid RELATIVE "${fixture}" "${fixture}/*")
    foreach(file IN LISTS overlaid)
        file(REMOVE "${catalogue}/${file}")
    endforeach()
    file(COPY "${fixture}/" DESTINATION "${catalogue}")
endfunction()
