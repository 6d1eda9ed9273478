# A header-only library of the build machine as an imported target for a cross build. Its
# headers are reached through a folder that holds them alone: the host's /usr/include itself
# must not reach the cross compiler.
function(kv_host_headers target)
    if(TARGET ${target})
        return()
    endif()
    string(MAKE_C_IDENTIFIER ${target} name)
    set(folder ${CMAKE_BINARY_DIR}/host-headers/${name})
    file(MAKE_DIRECTORY ${folder})
    foreach(entry IN LISTS ARGN)
        file(CREATE_LINK /usr/include/${entry} ${folder}/${entry} SYMBOLIC)
    endforeach()
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${folder})
endfunction()
