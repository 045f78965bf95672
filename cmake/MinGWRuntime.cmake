# jessamar_find_mingw_dlls(VAR DLL...): the full paths of MinGW's own DLLs (its C and C++
# runtime, zlib), as the cross compiler finds them; a DLL it cannot find is an error.
function(jessamar_find_mingw_dlls var)
  set(paths "")
  foreach(dll IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
      OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
      message(FATAL_ERROR "MinGW's ${dll} was not found")
    endif()
    get_filename_component(path "${path}" REALPATH)
    list(APPEND paths ${path})
  endforeach()
  set(${var} ${paths} PARENT_SCOPE)
endfunction()
