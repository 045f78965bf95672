# The Wine that runs a Windows build's tests: found here, with a settings file for the
# scripts beside this one (the prefix and the home folder under the build folder, and the
# folders of the DLLs the test programs load).
find_program(JESSAMAR_WINE64 wine64 PATHS /usr/lib/wine REQUIRED)
include(${CMAKE_SOURCE_DIR}/cmake/MinGWRuntime.cmake)
jessamar_find_mingw_dlls(_dlls libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll zlib1.dll)
set(_dll_dirs $<TARGET_FILE_DIR:Qt6::Core>)
foreach(_dll IN LISTS _dlls)
  get_filename_component(_dir ${_dll} DIRECTORY)
  list(APPEND _dll_dirs ${_dir})
endforeach()
list(REMOVE_DUPLICATES _dll_dirs)
list(JOIN _dll_dirs ":" _dll_dirs)
set(JESSAMAR_WINE_ENV ${CMAKE_BINARY_DIR}/wine/wine.env)
file(GENERATE OUTPUT ${JESSAMAR_WINE_ENV} CONTENT
"JESSAMAR_WINE64='${JESSAMAR_WINE64}'
JESSAMAR_WINE_ROOT='${CMAKE_BINARY_DIR}/wine'
JESSAMAR_WINE_DLL_DIRS='${_dll_dirs}'
")
# Each Qt test program runs through this, with its report on stdout for CTest.
set(JESSAMAR_WINE_RUN_TEST bash ${CMAKE_CURRENT_LIST_DIR}/run-test.sh ${JESSAMAR_WINE_ENV})
