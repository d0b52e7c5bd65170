/* Resource and control numbers of the settings dialog. Read by the resource
   compiler as well as by C++, so only plain #define lines. */
#pragma once

/* Stored pictures. */
#define IDI_GLYPH_DIALOG 301       /* window icon, 32 x 32, 256 colours */
#define IDC_GLYPH_POINTER 302      /* pointer over clickable controls */
#define IDB_GLYPH_TEXTURE 303      /* texture strip, 563 x 21 */
#define IDB_GLYPH_BUTTON_FACE 304  /* command button face, 103 x 37 */
#define IDR_GLYPH_HEADER_PLATE 305 /* JPEG, 95 x 22 */
#define IDR_GLYPH_OPTION_OFF 306   /* JPEG, 13 x 13 */
#define IDR_GLYPH_OPTION_ON 307
#define IDR_GLYPH_CHECK_OFF 308    /* JPEG, 12 x 12 */
#define IDR_GLYPH_CHECK_ON 309

/* Controls. Arrays take consecutive numbers from their first index. */
#define IDC_DLG_PANEL 1001          /* Pic_1 */
#define IDC_DLG_BUTTON0 1010        /* Cmd_Button(0) .. (3) */
#define IDC_DLG_PICTURE_COUNT 1020  /* lbl_Kei */
#define IDC_DLG_LIST 1021           /* List_1 */
#define IDC_DLG_FOLDER_PATH 1022    /* Folder_Path */
#define IDC_DLG_PREVIEW_SIZE 1023   /* lbl_PreSize */
#define IDC_DLG_THUMBNAIL 1024      /* Pic_K */
#define IDC_DLG_KIND_MARK0 1030     /* Img_Kind(0) .. (3) */
#define IDC_DLG_KIND_LABEL0 1034    /* lbl_Kind(0) .. (3) */
#define IDC_DLG_ORDER_MARK0 1040    /* Img_SR(0), (1) */
#define IDC_DLG_ORDER_LABEL0 1042   /* lbl_RS(0), (1) */
#define IDC_DLG_COUNT_BAR 1050      /* VS_Kaisu */
#define IDC_DLG_COUNT_TEXT 1051     /* lbl_Kaisu */
#define IDC_DLG_SPEED_BAR 1052      /* HS_Fast */
#define IDC_DLG_HEADER0 1060        /* Img_H(1) .. (5) at 1061 .. 1065 */
#define IDC_DLG_LABEL0 1100         /* lbl(0) .. lbl(13) */
#define IDC_DLG_ADDRESS 1120        /* lbl_URL */
