// Resource ids of the installer.
#pragma once

#define IDD_INSTALLER 103
#define IDI_LARGE 107
#define IDI_SMALL 108
