/* Ids of the files the editor embeds: resources of type "BINARY" on Windows, the generated table in a
   native build. Plain defines without a pragma: the resource scripts include this header and CMake
   reads it (cmake/embedded_files.cmake). */
#ifndef SIMMERLOK_EMBEDDED_FILE_IDS_H
#define SIMMERLOK_EMBEDDED_FILE_IDS_H

/* The six stock configuration files. */
#define EMBEDDED_TRADE_BARMAN_LTX 128
#define EMBEDDED_ITEMS_LTX 131
#define EMBEDDED_STRING_TABLE_XML 134
#define EMBEDDED_TRADE_DOLG_LTX 137
#define EMBEDDED_TRADE_ECOLOG_LTX 138
#define EMBEDDED_TRADE_FREEDOM_LTX 139

/* The installer program, which Export writes beside the package. */
#define EMBEDDED_INSTALLER_EXE 144

#endif
