# The program's rooms (ARCHITECTURE.md) are one static library each. A room's sources see
# only their own room and the rooms its library links: every room gets an include folder in
# the build that holds a link to its own source folder and nothing else, and a library
# passes its folder on only to the libraries that link it. The source tree itself is on no
# include path, so an include that runs upward does not compile.

set(JESSAMAR_ROOMS_DIR ${CMAKE_BINARY_DIR}/rooms)

# jessamar_room(TARGET PATH): makes TARGET the library of the room at PATH (relative to the
# source tree, e.g. "platform" or "patterns/documents"), seen by its sources and by whatever
# links it as #include "PATH/...".
function(jessamar_room target path)
  set(root ${JESSAMAR_ROOMS_DIR}/${target})
  get_filename_component(parent ${root}/${path} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${root}/${path} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# jessamar_room_boundary_tests(FROM HEADER [FROM HEADER ...]): for each pair, a probe that
# includes HEADER in the room of library FROM, which must not see it; the test "rooms" builds
# every probe and passes only if each fails for want of that header (not for another reason).
function(jessamar_room_boundary_tests)
  set(pairs ${ARGN})
  set(probes "")
  while(pairs)
    list(POP_FRONT pairs from header)
    string(MAKE_C_IDENTIFIER "probe_${from}_${header}" probe)
    set(source ${CMAKE_BINARY_DIR}/room-probes/${probe}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    add_library(${probe} OBJECT EXCLUDE_FROM_ALL ${source})
    target_link_libraries(${probe} PRIVATE ${from})
    set_target_properties(${probe} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    list(APPEND probes "${probe}=${header}")
  endwhile()
  add_test(NAME rooms COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} "-DPROBES=${probes}"
    -P ${CMAKE_SOURCE_DIR}/cmake/CheckRoomBoundaries.cmake)
endfunction()
