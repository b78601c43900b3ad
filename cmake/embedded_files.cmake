# The six stock configuration files, by the id under which the editor embeds them.
set(STOCK_FILE_IDS 128 138 139 137 131 134)
set(STOCK_FILE_128 trade_barman.ltx)
set(STOCK_FILE_138 trade_ecolog.ltx)
set(STOCK_FILE_139 trade_freedom.ltx)
set(STOCK_FILE_137 trade_dolg.ltx)
set(STOCK_FILE_131 items.ltx)
set(STOCK_FILE_134 string_table_enc_equipment.xml)

# Writes a resource script line `ID BINARY "path"` for each stock file into RC_OUT (a CMake variable).
function(stock_files_rc_lines RC_OUT)
  set(lines "")
  foreach(id ${STOCK_FILE_IDS})
    string(APPEND lines "${id} BINARY \"${SIMMERLOK_STOCK_DIR}/${STOCK_FILE_${id}}\"\n")
  endforeach()
  set(${RC_OUT} "${lines}" PARENT_SCOPE)
endfunction()

# Native builds have no resources: the same bytes are compiled in as arrays, generated at build time.
function(add_embedded_files_source OUT_SOURCE)
  set(generated "${CMAKE_BINARY_DIR}/generated/embedded_files.cpp")
  set(inputs "")
  set(args "")
  foreach(id ${STOCK_FILE_IDS})
    list(APPEND inputs "${SIMMERLOK_STOCK_DIR}/${STOCK_FILE_${id}}")
    list(APPEND args "${id}:${STOCK_FILE_${id}}")
  endforeach()
  string(REPLACE ";" "," args "${args}")
  add_custom_command(
    OUTPUT "${generated}"
    COMMAND ${CMAKE_COMMAND} "-DFILES=${args}" "-DDIR=${SIMMERLOK_STOCK_DIR}" "-DOUT=${generated}"
            -P "${CMAKE_SOURCE_DIR}/cmake/embed_to_cpp.cmake"
    DEPENDS ${inputs} "${CMAKE_SOURCE_DIR}/cmake/embed_to_cpp.cmake"
    COMMENT "Compiling the stock files into the native build")
  set(${OUT_SOURCE} "${generated}" PARENT_SCOPE)
endfunction()
