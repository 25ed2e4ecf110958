# qv_module(NAME <folder> [DEPS <module>...] [LIBS <target>...])
#
# Builds the folder's sources into the static library qv_<folder>. A source named
# main_<program>.cpp is left out of the library and becomes the program <program>
# in build/bin, linked against the library: the programs' mains stand in programs/.
function(qv_module)
  cmake_parse_arguments(M "" "NAME" "DEPS;LIBS" ${ARGN})
  file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(lib_sources "")
  set(main_sources "")
  foreach(src ${all_sources})
    get_filename_component(stem ${src} NAME_WE)
    if(stem MATCHES "^main_")
      list(APPEND main_sources ${src})
    else()
      list(APPEND lib_sources ${src})
    endif()
  endforeach()
  set(deps "")
  foreach(d ${M_DEPS})
    list(APPEND deps qv_${d})
  endforeach()
  list(APPEND deps ${M_LIBS})
  if(lib_sources)
    add_library(qv_${M_NAME} STATIC ${lib_sources})
    target_include_directories(qv_${M_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(qv_${M_NAME} PUBLIC ${deps})
  else()
    add_library(qv_${M_NAME} INTERFACE)
    target_include_directories(qv_${M_NAME} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(qv_${M_NAME} INTERFACE ${deps})
  endif()
  foreach(src ${main_sources})
    get_filename_component(stem ${src} NAME_WE)
    string(REGEX REPLACE "^main_" "" program ${stem})
    add_executable(${program} ${src})
    target_link_libraries(${program} PRIVATE qv_${M_NAME})
  endforeach()
endfunction()

# qv_tests(NAME <folder> [LIBS <target>...])
#
# Builds tests/<folder>/*.cpp into the GoogleTest program test_<folder>, linked
# against qv_<folder>, and registers each test case with CTest.
function(qv_tests)
  cmake_parse_arguments(T "" "NAME" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${T_NAME} ${sources})
  set_target_properties(test_${T_NAME} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(test_${T_NAME} PRIVATE qv_${T_NAME} ${T_LIBS}
    GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${T_NAME} PRIVATE
    QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
  # NO_PRETTY_VALUES: a parameterised test is named by its case alone (each suite has a
  # name generator), without GoogleTest's dump of the value's bytes after it.
  gtest_discover_tests(test_${T_NAME}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT 120)
endfunction()

# qv_gzip(<target> <out-var> <file>...)
#
# Compresses each file of the current source folder (or given by its absolute path)
# into <name>.gz in the current build folder,
# as man reads manual pages and Debian wants them: the most, and without the name and
# time stamp, so the same text always gives the same bytes. The target builds them
# with everything; <out-var> gets the paths of the compressed files.
function(qv_gzip target out_var)
  find_program(QV_GZIP gzip REQUIRED)
  set(outputs "")
  foreach(file ${ARGN})
    if(IS_ABSOLUTE ${file})
      set(source ${file})
    else()
      set(source ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endif()
    get_filename_component(name ${file} NAME)
    set(gz ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${gz}
      COMMAND ${QV_GZIP} -9nc ${source} > ${gz}
      DEPENDS ${source} VERBATIM)
    list(APPEND outputs ${gz})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
  set(${out_var} ${outputs} PARENT_SCOPE)
endfunction()
