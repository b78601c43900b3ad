/* The ids under which both programs carry their icons. Plain defines without a pragma: the resource
   scripts include this header too. */
#ifndef SIMMERLOK_WIN32UI_ICON_IDS_H
#define SIMMERLOK_WIN32UI_ICON_IDS_H

#define IDI_LARGE 107
#define IDI_SMALL 108

#endif
