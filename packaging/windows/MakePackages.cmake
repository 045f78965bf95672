# Run by the windows_packages target: lays the installed tree down in STAGE, zips it (when
# ZIP is given), and makes the NSIS installer whose uninstaller removes exactly the files it
# laid down. ADD_FILE, when given, is laid down beside the program too.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}
  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
if(ADD_FILE)
  file(COPY ${ADD_FILE} DESTINATION ${STAGE})
endif()
string(REPLACE "," ";" DOCUMENTS "${DOCUMENTS}")
# Without their symbols (MinGW's C++ runtime is 23 MB with them, 2 without).
file(GLOB_RECURSE binaries ${STAGE}/*.exe ${STAGE}/*.dll)
execute_process(COMMAND ${STRIP} --strip-unneeded ${binaries} COMMAND_ERROR_IS_FATAL ANY)

get_filename_component(stage_parent ${STAGE} DIRECTORY)
get_filename_component(stage_name ${STAGE} NAME)
if(ZIP)
  file(REMOVE ${ZIP})
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=2002-03-17 ${stage_name}
    WORKING_DIRECTORY ${stage_parent} COMMAND_ERROR_IS_FATAL ANY)
endif()

# One File line per file into its folder, and the matching Delete lines, deepest folders
# removed last.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT files)
set(install_lines "")
set(remove_lines "")
set(folders "")
set(current_folder "-")
foreach(file IN LISTS files)
  get_filename_component(folder "${file}" DIRECTORY)
  string(REPLACE "/" "\\" win_file "${file}")
  string(REPLACE "/" "\\" win_folder "${folder}")
  if(NOT folder STREQUAL current_folder)
    string(APPEND install_lines "  SetOutPath \"$INSTDIR\\${win_folder}\"\n")
    set(current_folder "${folder}")
    if(folder)
      list(APPEND folders "${win_folder}")
    endif()
  endif()
  string(APPEND install_lines "  File \"${STAGE}/${file}\"\n")
  string(APPEND remove_lines "  Delete \"$INSTDIR\\${win_file}\"\n")
endforeach()
# What Apps & features shows as the program's size, in KiB.
set(size 0)
foreach(file IN LISTS files)
  file(SIZE "${STAGE}/${file}" bytes)
  math(EXPR size "${size} + ${bytes}")
endforeach()
math(EXPR size_kb "(${size} + 1023) / 1024")
# The copies the program makes of its documents in its hand-over folder, and the part-files
# of a hand-over that was cut short.
set(handover_lines "")
foreach(document IN LISTS DOCUMENTS)
  string(APPEND handover_lines "  Delete \"$LOCALAPPDATA\\${HANDOVER_FOLDER}\\${document}\"\n")
  string(APPEND handover_lines "  Delete \"$LOCALAPPDATA\\${HANDOVER_FOLDER}\\.${document}.part-*\"\n")
endforeach()
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  string(APPEND remove_lines "  RMDir \"$INSTDIR\\${folder}\"\n")
endforeach()
set(work ${STAGE}.nsis)
file(MAKE_DIRECTORY ${work})
file(WRITE ${work}/files.nsh "${install_lines}")
file(WRITE ${work}/removals.nsh "${remove_lines}")
file(WRITE ${work}/handover.nsh "${handover_lines}")
# A $ in the address would start an NSIS variable.
string(REPLACE "$" "$$" ADDRESS "${ADDRESS}")
execute_process(COMMAND ${MAKENSIS} -V2 -INPUTCHARSET UTF8
    "-DPRODUCT=${PRODUCT}" "-DMAKER=${MAKER}" "-DVERSION=${VERSION}"
    "-DICON=${ICON}" "-DPICTURE=${PICTURE}" "-DADDRESS=${ADDRESS}" "-DOUTFILE=${INSTALLER}" "-DLISTS=${work}" "-DSIZE_KB=${size_kb}"
    "-DRUNNING_MUTEX=${RUNNING_MUTEX}" "-DHANDOVER_FOLDER=${HANDOVER_FOLDER}"
    ${NSIS_SCRIPT}
  COMMAND_ERROR_IS_FATAL ANY)
