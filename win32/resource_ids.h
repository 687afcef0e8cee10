#pragma once
// Resource numbers shared by window_resources.rc and the code: the menu icons
// (RCDATA PNG, by their index in the menu's image list, at 16 and 32 pixels)
// and the About logo (RCDATA progressive JPEG, 200 x 206 and 400 x 412).
// Plain macros: the resource compiler reads this file too.

#define ZORM_RES_MENU_ICON 200     // + icon index: 16 x 16
#define ZORM_RES_MENU_ICON_2X 220  // + icon index: 32 x 32
#define ZORM_RES_LOGO 240
#define ZORM_RES_LOGO_2X 241
