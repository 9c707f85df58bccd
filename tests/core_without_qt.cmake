# Configures and builds the core libraries alone (MORVANT_CORE_ONLY) where Qt
# cannot be found; run by ctest as core_without_qt.
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BINARY_DIR} -DMORVANT_CORE_ONLY=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
          -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER} -DMORVANT_WERROR=${WERROR}
          -DMORVANT_SANITIZE=${SANITIZE}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the core does not configure without Qt")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --target morvant_core_without_qt -j 2
                RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the core does not build without Qt")
endif()
