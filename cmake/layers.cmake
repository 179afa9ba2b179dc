# layers.cmake: the program's folders depend one way only. Given the folders from the lowest to the
# highest (engine toolkit viewer windows app), configuring fails when a target of one folder links
# a target of a higher one, and the test "folder_layers" fails when a source of one folder
# includes a header of a higher one.

# Rank of the folder dir lies in (its index in the list), or -1 for a folder outside the layers.
function(_ruzerur_layer_rank dir folders out)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${dir})
    string(REGEX REPLACE "/.*" "" top "${relative}")
    list(FIND folders "${top}" rank)
    set(${out} ${rank} PARENT_SCOPE)
endfunction()

function(ruzerur_check_layers)
    set(folders ${ARGN})
    foreach(folder IN LISTS folders)
        if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} OR NOT EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
            continue()
        endif()
        get_property(added DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
        if(NOT "${PROJECT_SOURCE_DIR}/${folder}" IN_LIST added)
            continue() # not built in this configuration (no windows without the GUI)
        endif()
        get_property(targets DIRECTORY ${PROJECT_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
        _ruzerur_layer_rank(${PROJECT_SOURCE_DIR}/${folder} "${folders}" rank)
        foreach(target IN LISTS targets)
            get_target_property(links ${target} LINK_LIBRARIES)
            get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
            foreach(link IN LISTS links interface_links)
                if(NOT link OR NOT TARGET ${link})
                    continue()
                endif()
                get_target_property(imported ${link} IMPORTED)
                if(imported)
                    continue()
                endif()
                get_target_property(link_dir ${link} SOURCE_DIR)
                _ruzerur_layer_rank(${link_dir} "${folders}" link_rank)
                if(link_rank GREATER rank)
                    message(FATAL_ERROR "${folder}/: target ${target} links ${link} of a higher folder; "
                                        "the folders depend one way only: ${folders}")
                endif()
            endforeach()
        endforeach()
    endforeach()
    string(REPLACE ";" "," folder_list "${folders}")
    add_test(NAME folder_layers
             COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DFOLDERS=${folder_list}
                     -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake)
endfunction()
