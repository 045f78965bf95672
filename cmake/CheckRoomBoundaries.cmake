# Run by the test "rooms": builds each probe of PROBES (TARGET=HEADER, made by
# jessamar_room_boundary_tests) in BUILD_DIR and fails unless every one of them fails to
# compile because HEADER cannot be found from its room.
set(failures "")
foreach(entry IN LISTS PROBES)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 probe)
  list(GET entry 1 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(FIND "${output}" "${header}: No such file or directory" found)
  if(status EQUAL 0)
    list(APPEND failures "${probe}: '#include \"${header}\"' compiled, but that room must not see it")
  elseif(found EQUAL -1)
    list(APPEND failures "${probe}: failed for another reason than a missing '${header}':\n${output}")
  else()
    message(STATUS "${probe}: ${header} is out of reach, as it must be")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" failures)
  message(FATAL_ERROR "${failures}")
endif()
