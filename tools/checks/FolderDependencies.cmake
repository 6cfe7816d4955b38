cmake_minimum_required(VERSION 3.16)

# The source folders depend on each other one way only: the editor's folders on the processor,
# the processor on dsp and params, dsp on params, and params on nothing of ours. Each rule
# names a folder and the folders its sources may never include.
# Run as: cmake -DSOURCE_DIR=<the src folder> -P FolderDependencies.cmake
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(projectFolders params dsp processor presets editor look controls display matrix)
set(uiFolders presets editor look controls display matrix)

set(forbidden_params ${projectFolders})
list(REMOVE_ITEM forbidden_params params)
set(forbidden_dsp processor ${uiFolders})
set(forbidden_processor editor look controls display matrix)

set(violations "")

foreach(folder params dsp processor)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")

    if(NOT sources)
        message(FATAL_ERROR "no sources under ${SOURCE_DIR}/${folder}")
    endif()

    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z]+/")

        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z]+)/.*" "\\1" target "${line}")

            if(target IN_LIST forbidden_${folder})
                file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
                list(APPEND violations "${shown}: ${line}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(violations)
    list(JOIN violations "\n  " text)
    message(FATAL_ERROR "includes against the folders' one-way dependencies:\n  ${text}")
endif()
