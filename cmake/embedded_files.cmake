# The embedded files' ids come from the one header the resource scripts and the core use too: each
# "#define EMBEDDED_<NAME> <id>" there becomes the CMake variable EMBEDDED_<NAME>.
set(EMBEDDED_FILE_IDS_HEADER "${CMAKE_SOURCE_DIR}/gamedata/embedded_file_ids.h")
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${EMBEDDED_FILE_IDS_HEADER}")
file(STRINGS "${EMBEDDED_FILE_IDS_HEADER}" EMBEDDED_ID_LINES REGEX "^#define EMBEDDED_[A-Z_]+ [0-9]+$")
foreach(line ${EMBEDDED_ID_LINES})
  string(REGEX MATCH "^#define ([A-Z_]+) ([0-9]+)$" matched "${line}")
  set(${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
endforeach()

# The six stock configuration files, in the order the editor writes them, by their embedded id.
set(STOCK_FILE_IDS ${EMBEDDED_TRADE_BARMAN_LTX} ${EMBEDDED_TRADE_ECOLOG_LTX} ${EMBEDDED_TRADE_FREEDOM_LTX}
    ${EMBEDDED_TRADE_DOLG_LTX} ${EMBEDDED_ITEMS_LTX} ${EMBEDDED_STRING_TABLE_XML})
set(STOCK_FILE_${EMBEDDED_TRADE_BARMAN_LTX} trade_barman.ltx)
set(STOCK_FILE_${EMBEDDED_TRADE_ECOLOG_LTX} trade_ecolog.ltx)
set(STOCK_FILE_${EMBEDDED_TRADE_FREEDOM_LTX} trade_freedom.ltx)
set(STOCK_FILE_${EMBEDDED_TRADE_DOLG_LTX} trade_dolg.ltx)
set(STOCK_FILE_${EMBEDDED_ITEMS_LTX} items.ltx)
set(STOCK_FILE_${EMBEDDED_STRING_TABLE_XML} string_table_enc_equipment.xml)
list(LENGTH STOCK_FILE_IDS stock_file_count)
if(NOT stock_file_count EQUAL 6)
  message(FATAL_ERROR "${EMBEDDED_FILE_IDS_HEADER} must define the ids of the six stock files")
endif()

# Writes a resource script line `ID BINARY "path"` for each stock file into RC_OUT (a CMake variable).
function(stock_files_rc_lines RC_OUT)
  set(lines "")
  foreach(id ${STOCK_FILE_IDS})
    string(APPEND lines "${id} BINARY \"${SIMMERLOK_STOCK_DIR}/${STOCK_FILE_${id}}\"\n")
  endforeach()
  set(${RC_OUT} "${lines}" PARENT_SCOPE)
endfunction()

# Native builds have no resources: the same bytes are compiled in as arrays, generated at build time.
# NAME gives the generated file its own name (default embedded_files), for a program that also embeds
# FILE <id> <absolute path> (the CLI's installer).
function(add_embedded_files_source OUT_SOURCE)
  cmake_parse_arguments(EMBED "" "NAME" "FILE" ${ARGN})
  if(NOT EMBED_NAME)
    set(EMBED_NAME embedded_files)
  endif()
  set(generated "${CMAKE_BINARY_DIR}/generated/${EMBED_NAME}.cpp")
  set(inputs "")
  set(args "")
  foreach(id ${STOCK_FILE_IDS})
    list(APPEND inputs "${SIMMERLOK_STOCK_DIR}/${STOCK_FILE_${id}}")
    list(APPEND args "${id}:${STOCK_FILE_${id}}")
  endforeach()
  if(EMBED_FILE)
    list(GET EMBED_FILE 0 id)
    list(GET EMBED_FILE 1 path)
    list(APPEND inputs "${path}")
    list(APPEND args "${id}:${path}")
  endif()
  string(REPLACE ";" "," args "${args}")
  add_custom_command(
    OUTPUT "${generated}"
    COMMAND ${CMAKE_COMMAND} "-DFILES=${args}" "-DDIR=${SIMMERLOK_STOCK_DIR}" "-DOUT=${generated}"
            -P "${CMAKE_SOURCE_DIR}/cmake/embed_to_cpp.cmake"
    DEPENDS ${inputs} "${CMAKE_SOURCE_DIR}/cmake/embed_to_cpp.cmake"
    COMMENT "Compiling the embedded files into ${EMBED_NAME}")
  set(${OUT_SOURCE} "${generated}" PARENT_SCOPE)
endfunction()
