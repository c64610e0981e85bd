// Resource ids of IntallerRes.dll: the page templates, their controls, the
// pictures, icons and HTML. The library's resource scripts, Setup.exe, the
// gallery and the tests all include this one header, so a number stands in
// one place only. Plain #defines, since the resource compiler reads it too.
//
// Pictures come in four sets, one per common display scale: the ids below
// are the 96-dpi (100 %) set the pages ask for, and the set drawn for `dpi`
// holds picture `id` + 100 x `dpi` (IDB_NEXT_NORMAL 166: 12166 at 120 dpi,
// 14566 at 144, 19366 at 192). ArtworkBitmapId (framework/display_scale.h)
// applies the rule; artwork/make_artwork.py writes the scaled sets by it.
#pragma once

// Page templates.
#define IDD_WELCOME 102
#define IDD_LICENSE 103
#define IDD_FEATURES 105
#define IDD_START_COPY 107
#define IDD_MAINTENANCE 108
#define IDD_COMPLETE_ERROR 109
#define IDD_FINISH 110
#define IDD_COPY_FILES 111
#define IDD_HTML_PAGE 112
// The blank first document of the HTML page window.
#define IDR_HTML_INITIAL 113

// Icons: the product (the pages' icon), feature chosen / not chosen, choice
// not chosen / chosen.
#define IDI_PAGE 128
#define IDI_FEATURE_CHOSEN 131
#define IDI_FEATURE_NOT_CHOSEN 132
#define IDI_CHOICE_NOT_CHOSEN 137
#define IDI_CHOICE_CHOSEN 138
// The link cursor the pages ask for first; the library holds none, so the
// label falls back to its own hand cursor.
#define IDC_LINK_CURSOR 136

// Page backgrounds.
#define IDB_WELCOME 129
#define IDB_PAGE 139
#define IDB_FINISH_MAINTENANCE 140
#define IDB_SLIDESHOW_FIRST 141   // the copy-files slideshow: 141..146
#define IDB_SLIDE1 141
#define IDB_SLIDE2 142
#define IDB_SLIDE3 143
#define IDB_SLIDE4 144
#define IDB_SLIDE5 145
#define IDB_SLIDE6 146
#define IDB_LICENSE 148
#define IDB_FINISH_INSTALL 179

// Button pictures: normal, pressed, hover (and disabled where there is one).
#define IDB_WELCOME_FEATURES_NORMAL 150
#define IDB_WELCOME_FEATURES_PRESSED 151
#define IDB_WELCOME_FEATURES_HOVER 152
#define IDB_WELCOME_NEXT_NORMAL 153
#define IDB_WELCOME_NEXT_PRESSED 154
#define IDB_WELCOME_NEXT_HOVER 155
#define IDB_BROWSE_NORMAL 156
#define IDB_BROWSE_PRESSED 157
#define IDB_BROWSE_HOVER 158
#define IDB_CANCEL_LARGE_NORMAL 159
#define IDB_CANCEL_LARGE_PRESSED 160
#define IDB_CANCEL_LARGE_HOVER 161
#define IDB_BACK_NORMAL 162
#define IDB_BACK_PRESSED 163
#define IDB_BACK_HOVER 164
#define IDB_BACK_DISABLED 165
#define IDB_NEXT_NORMAL 166
#define IDB_NEXT_PRESSED 167
#define IDB_NEXT_HOVER 168
#define IDB_NEXT_DISABLED 169
#define IDB_CANCEL_NORMAL 170
#define IDB_CANCEL_PRESSED 171
#define IDB_CANCEL_HOVER 172
#define IDB_FINISH_NORMAL 173
#define IDB_FINISH_PRESSED 174
#define IDB_FINISH_HOVER 175
#define IDB_INSTALL_NORMAL 176
#define IDB_INSTALL_PRESSED 177
#define IDB_INSTALL_HOVER 178

// Controls of the page templates (Cancel is IDCANCEL, 2).
#define IDC_BACK 1000
#define IDC_NEXT 1001
#define IDC_LICENSE_TEXT 1002
#define IDC_ACCEPT 1003
#define IDC_DECLINE 1004
#define IDC_REMOVE 1007
#define IDC_MODIFY 1011
#define IDC_REPAIR 1012
#define IDC_PROGRESS 1013
#define IDC_CLASSIC_OFF 1014
#define IDC_CLASSIC_ON 1015
#define IDC_WELCOME_FEATURES 1017
#define IDC_WELCOME_NEXT 1018
#define IDC_SHADE 1019
#define IDC_REQUIREMENT_LINK 1020
#define IDC_WELCOME_FOLDER 1023
#define IDC_WELCOME_BROWSE 1024
#define IDC_FEATURE_FOLDER 1025
#define IDC_FEATURE_BROWSE 1026
#define IDC_FEATURE_FOLDER_LABEL 1027
#define IDC_WELCOME_FOLDER_LABEL 1031
#define IDC_HEADING 1032   // the white heading label of every page
#define IDC_COPY_TEXT 1033
// The feature page's hidden placeholders that mark its rows.
#define IDC_FEATURE_BUTTON_PLACE 1034
#define IDC_FEATURE_TEXT_PLACE 1035
#define IDC_FEATURE_SECOND_PLACE 1036
// The feature rows made at run time: 3001 + feature index, 4001 + index.
#define IDC_FEATURE_BUTTON_FIRST 3001
#define IDC_FEATURE_TEXT_FIRST 4001

// The texts the page pictures carry, as hidden statics of the templates that
// the pages show in high contrast (when the pictures give way to the system
// colours): static IDC_PICTURE_TEXT + the picture's id (the Welcome intro
// 5129, the first slide 5141, the finish pictures 5140 and 5179).
#define IDC_PICTURE_TEXT 5000
