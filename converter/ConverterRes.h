// Resource ids of the converter Pagesmith.
#pragma once

#define IDD_CONVERTER_ABOUT 100
#define IDS_CONVERTER_ABOUT 101
#define IDD_CONVERTER 102
#define IDR_CONVERTER_ICON 128
#define IDM_CONVERTER_ABOUT 0x0010
