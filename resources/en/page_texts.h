// English texts of the page templates (pages.rc) and their font.
#pragma once

// The page font: the face and point size the pages make their font from, at
// the display's scale (8 points: 11 pixels at 96 dpi). "MS Shell Dlg" is the
// system's dialog face (Microsoft Sans Serif or Tahoma on Windows); which face
// a machine substitutes changes the text, never the page's geometry, which
// comes from the dialog units at 1.5 px per unit times the scale.
#define PAGE_FONT_SIZE 8
#define PAGE_FONT_NAME "MS Shell Dlg"
#define PAGE_FONT_CHARSET 1

#define TXT_WELCOME_CAPTION "Pelmora 2016 Setup - Welcome"
#define TXT_LICENSE_CAPTION "Pelmora 2016 Setup - License Agreement"
#define TXT_FEATURES_CAPTION "Pelmora 2016 Setup - Features"
#define TXT_START_CAPTION "Pelmora 2016 Setup - Ready to Install"
#define TXT_MAINT_CAPTION "Pelmora 2016 Setup - Maintenance"
#define TXT_ERROR_CAPTION "Pelmora 2016 Setup - Not Completed"
#define TXT_FINISH_CAPTION "Pelmora 2016 Setup - Completed"
#define TXT_COPY_CAPTION "Pelmora 2016 Setup - Installing"
#define TXT_REQUIREMENTS_CAPTION "System Requirements"

// Captions of the picture buttons: their window texts, and the captions the
// artwork generator draws into their pictures (without the "&", whose letter
// it underlines while the keyboard cues show access keys). An "&" marks the
// access key (Alt+letter); each page's keys differ. Cancel has none: Esc is
// Cancel.
#define TXT_NEXT "&Next"
#define TXT_BACK "&Back"
#define TXT_CANCEL "Cancel"
#define TXT_BROWSE "B&rowse..."
#define TXT_OPTIONS "&Options"
#define TXT_INSTALL "&Install"
#define TXT_FINISH "&Finish"

#define TXT_REQUIREMENTS_LINK "System requirements"

#define TXT_WELCOME_HEADING "Welcome to the Pelmora 2016 Setup Wizard"
#define TXT_WELCOME_FOLDER_LABEL "Install Pelmora 2016 to this &folder:"

#define TXT_LICENSE_HEADING "License Agreement"
#define TXT_LICENSE_INTRO "Please read the following license agreement carefully."
#define TXT_ACCEPT "I &accept the terms of the license agreement"
#define TXT_DECLINE "I &do not accept the terms of the license agreement"

#define TXT_FEATURES_HEADING "Select Features"
#define TXT_FEATURES_INTRO "Click a feature to choose or clear it. Setup installs the features that are ticked."
#define TXT_FOLDER_LABEL "Installation &folder:"

#define TXT_START_HEADING "Ready to Install"
#define TXT_START_TEXT "Setup has everything it needs to install Pelmora 2016 on your computer.\n\nClick Install to begin. Click Back to review or change your choices."

#define TXT_MAINT_HEADING "Modify, Repair or Remove Pelmora 2016"
#define TXT_MAINT_INTRO "Pelmora 2016 is installed on this computer. Choose what Setup should do."
#define TXT_MODIFY "&Modify"
#define TXT_MODIFY_TEXT "Add features to the installed product or remove features from it."
#define TXT_REPAIR "Re&pair"
#define TXT_REPAIR_TEXT "Install the chosen features again and restore missing or damaged files."
#define TXT_REMOVE "&Remove"
#define TXT_REMOVE_TEXT "Remove Pelmora 2016 from this computer."

#define TXT_ERROR_HEADING "Setup Was Not Completed"
#define TXT_ERROR_TEXT "Setup ended before it could finish, because it was cancelled or because an error stopped it.\n\nWhatever this run had installed has been removed again. You can run Setup again at any time."

#define TXT_FINISH_HEADING "Setup Completed"
#define TXT_FINISH_TEXT "Pelmora 2016 is ready to use. Click Finish to close Setup."
#define TXT_MODERN_WORKSPACE "Start with the &modern workspace"
#define TXT_CLASSIC_WORKSPACE "Start with the &classic workspace"

#define TXT_COPY_HEADING "Installing Pelmora 2016"
#define TXT_COPY_TEXT "Please wait while Setup installs the product. This may take several minutes."

// Texts the page pictures carry: the artwork generator draws them into the
// backgrounds, and in high contrast, where the pictures give way to the
// system colours, the pages show them as text. A slide's title is its text up
// to the first empty line.
#define TXT_PICTURE_HEADER "Setup"
#define TXT_PICTURE_WELCOME_INTRO "Pelmora 2016 is CAD software for precise 2D drafting\nand 3D design. This wizard installs it on your computer.\n\nChoose the installation folder below and click Next.\nClick Options to choose the features to install."
#define TXT_PICTURE_SLIDE1 "Precise 2D drafting\n\nLines, arcs and polylines snap exactly\nwhere you want them."
#define TXT_PICTURE_SLIDE2 "Solid 3D modelling\n\nExtrude, revolve and combine solids,\nthen see them from every side."
#define TXT_PICTURE_SLIDE3 "Layers keep order\n\nGroup large drawings into layers and\nshow only what you work on."
#define TXT_PICTURE_SLIDE4 "Dimensions that follow\n\nDimensions and notes update themselves\nwhen the geometry changes."
#define TXT_PICTURE_SLIDE5 "Work together\n\nShare drawings with your team and\nexchange them with your partners."
#define TXT_PICTURE_SLIDE6 "Plot and publish\n\nPrint sheets at any scale or publish\nthem as documents in one step."
#define TXT_PICTURE_FINISH_INSTALL "Installed"
#define TXT_PICTURE_FINISH_MAINTENANCE "Updated"
