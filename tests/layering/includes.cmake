# cmake -DSOURCE_DIR=<project root> -P includes.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when a file includes a project header of a target above its own. The targets stand in layers:
# core and sim at the bottom, check above them, gui and cli on top, and neither of the two top ones
# uses the other.
set(allowed_core core)
set(allowed_sim sim)
set(allowed_check check core sim)
set(allowed_gui gui check core sim)
set(allowed_cli cli check core sim)
set(project_folders core sim check gui cli)

set(failures "")
foreach(target core sim check gui cli)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${target}/*.h ${SOURCE_DIR}/${target}/*.cpp)
    foreach(source IN LISTS sources)
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
        foreach(line IN LISTS includes)
            string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
            string(REGEX MATCH "^[^/]+" folder "${header}")
            if(folder IN_LIST project_folders AND NOT folder IN_LIST allowed_${target})
                list(APPEND failures "${source} includes ${header}: ${target}/ may use only ${allowed_${target}}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(failures)
    list(JOIN failures "\n  " text)
    message(FATAL_ERROR "Includes that run upward or across:\n  ${text}")
endif()
message(STATUS "Every include runs downward")
