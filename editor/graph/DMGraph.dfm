object DM_Graph: TDM_Graph
  OldCreateOrder = False
  OnCreate = DataModuleCreate
  OnDestroy = DataModuleDestroy
  Left = 240
  Top = 160
  Height = 600
  Width = 800
  object Glyphs: TImageList
    BkColor = clFuchsia
  end
  object ActionList: TActionList
    Images = DM_Actions.ImageList
    object act_DrawCrop: TAction
      Category = 'Draw'
      Caption = 'Przycinanie'
      Hint = 'Przycinanie|Rysowanie prostokąta przycinającego rysunek.'
      ImageIndex = 192
      OnExecute = act_DrawCropExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawSelect: TAction
      Category = 'Draw'
      Caption = 'Wskazywanie obiektów'
      HelpContext = 8000
      Hint = 'Wskazywanie obiektów|Wskazywanie, zaznaczanie i przesuwanie obiektów - Esc.'
      ImageIndex = 193
      Checked = True
      OnExecute = act_DrawSelectExecute
      OnUpdate = act_DrawSelectUpdate
    end
    object act_DrawPoint: TLookUpAction
      Category = 'Draw'
      Caption = 'Punkt'
      HelpContext = 8010
      Hint = 'Punkt|Rysowanie punktów.'
      ImageIndex = 194
      DefaultItemType = 1
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawLine: TLookUpAction
      Category = 'Draw'
      Caption = 'Linia'
      HelpContext = 8010
      Hint = 'Linia|Rysowanie linii.'
      ImageIndex = 195
      DefaultItemType = 5
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawTriangle: TLookUpAction
      Category = 'Draw'
      Caption = 'Trójkąt'
      HelpContext = 8010
      Hint = 'Trójkąt|Rysowanie trójkątów.'
      ImageIndex = 196
      LookUp = SLUp_Traingle
      DefaultItemType = 10
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawRect: TLookUpAction
      Category = 'Draw'
      Caption = 'Prostokąt'
      HelpContext = 8010
      Hint = 'Prostokąt|Rysowanie prostokątów.'
      ImageIndex = 197
      LookUp = SLUp_Rectangle
      DefaultItemType = 15
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawPolyLine: TLookUpAction
      Category = 'Draw'
      Caption = 'Łamana'
      HelpContext = 8010
      Hint = 'Łamana|Rysowanie łamanych.'
      ImageIndex = 198
      LookUp = SLUp_PolyLine
      DefaultItemType = 20
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawPolyBezier: TLookUpAction
      Category = 'Draw'
      Caption = 'Krzywa'
      HelpContext = 8010
      Hint = 'Krzywa|Rysowanie krzywych.'
      ImageIndex = 199
      LookUp = SLUp_PolyBezier
      DefaultItemType = 22
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawArc: TLookUpAction
      Category = 'Draw'
      Caption = 'Łuk'
      HelpContext = 8010
      Hint = 'Łuk|Rymowanie łuków.'
      ImageIndex = 200
      LookUp = SLUp_Arc
      DefaultItemType = 25
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawArc2: TLookUpAction
      Category = 'Draw'
      Caption = 'Pół elipsy'
      HelpContext = 8010
      Hint = 'Pół elipsy|Rysowanie polówek elipsy.'
      ImageIndex = 201
      LookUp = SLUp_Arc2
      DefaultItemType = 31
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawEllipse: TLookUpAction
      Category = 'Draw'
      Caption = 'Okrąg lub elipsa'
      HelpContext = 8010
      Hint = 'Okrąg lub elipsa|Rysowanie okręgów lub elips.'
      ImageIndex = 202
      LookUp = SLUp_Elipse
      DefaultItemType = 40
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawText: TLookUpAction
      Category = 'Draw'
      Caption = 'Tekst'
      HelpContext = 8010
      Hint = 'Tekst|Rysowanie tekstów.'
      ImageIndex = 203
      LookUp = SLUp_Text
      DefaultItemType = 45
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawTextlabel: TLookUpAction
      Category = 'Draw'
      Caption = 'Etykieta tekstowa'
      HelpContext = 8010
      Hint = 'Etykieta tekstowa|rysowanie etykiet tekstowych'
      ImageIndex = 204
      DefaultItemType = 60
      OnExecute = act_DrawPointExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawCutObject: TAction
      Category = 'Draw'
      Caption = 'Przetnij'
      HelpContext = 8030
      Hint = 'Przetnij|Przecina łamaną lub krzywą we wskazanym kursorem miejscu.'
      ImageIndex = 205
      OnExecute = act_DrawCutObjectExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawGlueObject: TAction
      Category = 'Draw'
      Caption = 'Sklej'
      HelpContext = 8040
      Hint = 'Sklej|Skleja fragmenty krzywych lub łamanych.'
      ImageIndex = 206
      OnExecute = act_DrawGlueObjectExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawInsertPicture: TAction
      Category = 'Draw'
      Caption = 'Wstaw rysunek'
      HelpContext = 8050
      Hint = 'Wstaw rysunek'
      ImageIndex = 207
      OnExecute = act_DrawInsertPictureExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawInsertBlock: TLookUpAction
      Category = 'Draw'
      Caption = 'Wstaw blok'
      Hint = 'Wstaw blok'
      ImageIndex = 208
      StaticGlyph = True
      StaticHint = True
      DefaultItemType = -1
      OnExecute = act_DrawInsertBlock1Execute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawFilePicture: TAction
      Category = 'Draw'
      Caption = 'Z pliku'
      HelpContext = 8060
      Hint = 'Z pliku'
      ImageIndex = 209
      OnExecute = act_DrawFilePictureExecute
      OnUpdate = act_DrawDefaultUpdate
    end
    object act_DrawCipboardWMFPicture: TAction
      Category = 'Draw'
      Caption = 'Ze schowka WMF'
      HelpContext = 8080
      Hint = 'Ze schowka WMF'
      ImageIndex = 210
      OnExecute = act_DrawCipboardWMFPictureExecute
      OnUpdate = act_DrawCipboardWMFPictureUpdate
    end
    object act_DrawCipboardEMFPicture: TAction
      Category = 'Draw'
      Caption = 'Ze schowka EMF'
      HelpContext = 8090
      Hint = 'Ze schowka EMF'
      ImageIndex = 211
      OnExecute = act_DrawCipboardEMFPictureExecute
      OnUpdate = act_DrawCipboardWMFPictureUpdate
    end
    object act_DrawCipboardTIFPicture: TAction
      Category = 'Draw'
      Caption = 'Ze schowka TIF'
      HelpContext = 8100
      Hint = 'Ze schowka TIF'
      ImageIndex = 212
      OnExecute = act_DrawCipboardTIFPictureExecute
      OnUpdate = act_DrawCipboardTIFPictureUpdate
    end
    object act_FileSaveDXF: TAction
      Category = 'File'
      Caption = 'Zachowaj w pliku &DXF lub DWG'
      HelpContext = 1150
      Hint = 'Zachowaj w pliku DXF lub DWG'
      ImageIndex = 213
      OnExecute = act_FileSaveDXFExecute
    end
    object act_FileSaveEMF: TAction
      Category = 'File'
      Caption = 'Zachowaj w pliku &EMF lub WMF'
      HelpContext = 1160
      Hint = 'Zachowaj w pliku EMF lub WMF'
      ImageIndex = 214
      OnExecute = act_FileSaveEMFExecute
      OnUpdate = act_FileSaveEMFUpdate
    end
    object act_FileCopyEMFToClipboard: TAction
      Category = 'File'
      Caption = 'Kopiuj do schowka Windows'
      HelpContext = 1170
      Hint = 'Kopiuj do schowka Windows'
      ImageIndex = 215
      OnExecute = act_FileCopyEMFToClipboardExecute
      OnUpdate = act_FileSaveEMFUpdate
    end
  end
  object ZoomLookUp: TActionsLookUp
    Columns = 2
    object AC_Zoom200: TActionContainer
      Action = DM_Actions.act_ViewZoom200
    end
    object AC_Zoom150: TActionContainer
      Action = DM_Actions.act_ViewZoom150
    end
    object AC_Zoom100: TActionContainer
      Action = DM_Actions.act_ViewZoom100
    end
    object AC_Zoom75: TActionContainer
      Action = DM_Actions.act_ViewZoom75
    end
    object AC_Zoom50: TActionContainer
      Action = DM_Actions.act_ViewZoom50
    end
    object AC_Zoom25: TActionContainer
      Action = DM_Actions.act_ViewZoom25
    end
    object AC_Zoom10: TActionContainer
      Action = DM_Actions.act_ViewZoom10
    end
    object AC_Zoom5: TActionContainer
      Action = DM_Actions.act_ViewZoom5
    end
    object AC_ZoomIn: TActionContainer
      Action = DM_Actions.act_ViewZoomIn
    end
    object AC_ZoomOut: TActionContainer
      Action = DM_Actions.act_ViewZoomOut
    end
    object AC_ZoomExt: TActionContainer
      Action = DM_Actions.act_ViewZoomExt
    end
    object AC_ZoomAll: TActionContainer
      Action = DM_Actions.act_ViewZoomAll
    end
    object AC_ZoomWindow: TActionContainer
      Action = DM_Actions.act_ViewZoomWindow
    end
    object AC_ZoomDyn: TActionContainer
      Action = DM_Actions.act_ViewZoomDynamic
    end
    object AC_ZoomPrev: TActionContainer
      Action = DM_Actions.act_ViewZoomPrev
    end
    object AC_PicProp: TActionContainer
      Action = DM_Actions.act_ViewDrawProperties
    end
  end
  object LUp_Classes: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      'Punkt'
      ''
      ''
      1
      True
      0
      False
      'Linia'
      ''
      ''
      5
      True
      1
      False
      'Trójkąt'
      ''
      ''
      10
      True
      2
      False
      'Trójkąt wypełniony'
      ''
      ''
      11
      True
      3
      False
      'Prostokąt'
      ''
      ''
      15
      True
      4
      False
      'Prostokąt wypełniony'
      ''
      ''
      16
      True
      5
      False
      'Łamana'
      ''
      ''
      20
      True
      6
      False
      'Łamana wypełniona'
      ''
      ''
      21
      True
      7
      False
      'Krzywa'
      ''
      ''
      22
      True
      8
      False
      'Krzywa wypełniona'
      ''
      ''
      23
      True
      9
      False
      'Łuk'
      ''
      ''
      25
      True
      10
      False
      'Łuk wypełniony'
      ''
      ''
      26
      True
      11
      False
      'Półkole lub pół elipsy w poziomie'
      ''
      ''
      30
      True
      12
      False
      'Półkole lub pół elipsy w pionie'
      ''
      ''
      31
      True
      13
      False
      'Półkole lub pół elipsy w poziomie wypełniona'
      ''
      ''
      35
      True
      14
      False
      'Półkole lub pół elipsy w pionie wypełniona'
      ''
      ''
      36
      True
      15
      False
      'Okrąg lub elipsa'
      ''
      ''
      40
      True
      16
      False
      'Okrąg lub elipsa wypełniona'
      ''
      ''
      41
      True
      17
      False
      'Tekst'
      ''
      ''
      45
      True
      18
      False
      'Tekst w ramce'
      ''
      ''
      46
      True
      19
      False
      'Tekst w ramce wypełnionej'
      ''
      ''
      47
      True
      20
      False
      'Etykieta elementu instalacji'
      ''
      ''
      55
      True
      21
      False
      'Etykieta tekstowa'
      ''
      ''
      60
      True
      22
      False
      'Rysunek'
      ''
      ''
      65
      True
      23
      False
      'Blok'
      ''
      ''
      68
      True
      24
      False
      'Rzędna zerowa (odniesienia)'
      ''
      ''
      80
      True
      25
      False
      'Rzędna'
      ''
      ''
      81
      True
      26
      False
      'Wymiarowanie poziome'
      ''
      ''
      85
      True
      27
      False
      'Wymiarowanie pionowe'
      ''
      ''
      86
      True
      28
      False
      'Punkt wstawiania obiektu'
      ''
      ''
      96
      True
      29
      False
      'Punk podłączenia innego obiektu'
      ''
      ''
      95
      True
      30
      False
      'Punkt odniesienia względem innego obiektu'
      ''
      ''
      97
      True
      31
      False
      'Punkt selektora odbicia względem poziomej osi przechodzącej przez punkt wstawiania obiektu'
      ''
      ''
      98
      True
      32
      False
      'Punkt selektora odbicia względem pionowej osi przechodzącej przez punkt wstawiania obiektu'
      ''
      ''
      99
      True
      33
      False
      'Punkt selektora obrotu'
      ''
      ''
      100
      True
      34
      False)
  end
  object SLUp_Traingle: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_Classes
    ItemsSubSet.SubSet = {
      000C000000000000000000000000000000000000000000000000000000000000}
  end
  object SLUp_Rectangle: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_Classes
    ItemsSubSet.SubSet = {
      0080010000000000000000000000000000000000000000000000000000000000}
  end
  object SLUp_PolyLine: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_Classes
    ItemsSubSet.SubSet = {
      0000300000000000000000000000000000000000000000000000000000000000}
  end
  object SLUp_PolyBezier: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_Classes
    ItemsSubSet.SubSet = {
      0000C00000000000000000000000000000000000000000000000000000000000}
  end
  object SLUp_Arc: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_Classes
    ItemsSubSet.SubSet = {
      0000000600000000000000000000000000000000000000000000000000000000}
  end
  object SLUp_Arc2: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_Classes
    ItemsSubSet.SubSet = {
      000000C018000000000000000000000000000000000000000000000000000000}
  end
  object SLUp_Elipse: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_Classes
    ItemsSubSet.SubSet = {
      0000000000030000000000000000000000000000000000000000000000000000}
  end
  object SLUp_Text: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_Classes
    ItemsSubSet.SubSet = {
      0000000000E00000000000000000000000000000000000000000000000000000}
  end
  object LUp_Allign: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      'Lewo'
      'Równanie tekstu do lewej.'
      ''
      1
      True
      35
      False
      'Środek'
      'Równanie tekstu do środka.'
      ''
      2
      True
      36
      False
      'Prawo'
      'Równanie tekstu do prawej.'
      ''
      3
      True
      37
      False)
  end
  object LUp_PointsOptions: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      '(X) - Równaj do X'
      'Wyrównywanie do współrzędnej X.'
      'X'
      0
      True
      38
      False
      '(Y) - Równaj do Y'
      'Wyrównywanie do współrzędnej Y.'
      'Y'
      1
      True
      39
      False
      '(C) - Twórz konektor przy podłączaniu obiektu'
      ''
      'C'
      2
      True
      40
      False
      '(I) - Równaj tylko przy pierwszym wstawianiu.'
      ''
      'I'
      3
      True
      41
      False
      '(V) - Wymuś lustrzane odbicie V.'
      'Wymuś lustrzane odbicie względem osi pionowej.'
      'V'
      4
      True
      42
      False
      '(H) - Wymuś lustrzane odbicie H.'
      'Wymuś lustrzane odbicie względem osi poziomej.'
      'H'
      5
      True
      43
      False
      '(M) - Maluj punkt'
      'Przy przesuwaniu maluj ten punkt.'
      'M'
      6
      True
      44
      False
      '(N) - Nie podłączaj do znalezionego obiektu'
      ''
      'N'
      7
      True
      45
      False
      '(O) - Uwzględniaj punkt przy określaniu odległości od obiektu'
      ''
      'O'
      8
      True
      46
      False)
  end
  object LUp_Color: TColorLookUp
    AddByLayer = True
    RGBColors = True
    OnEditItems = LUp_ColorEditItems
  end
  object LUp_LineColor: TColorLookUp
    AddByLayer = True
    GlyphShape = lgs_Line
    RGBColors = True
    OnEditItems = LUp_ColorEditItems
  end
  object LUp_PenWidth: TPenWidthLookUp
    AddByLayer = True
  end
  object LUp_PenStyle: TPenStyleLookUp
    AddByLayer = True
  end
  object LUp_FontSize: TFontSizeLookUp
    AddByLayer = True
  end
  object LUp_FontStyle: TFontStyleLookUp
    AddByLayer = True
  end
  object LUp_Font: TFontLookUp
    AddByLayer = True
    FontDevice = fdBoth
    FontOptions = [fdTrueTypeOnly]
  end
  object LUp_Color2: TColorLookUp
    AddByLayer = False
  end
  object LUp_LineColor2: TColorLookUp
    AddByLayer = False
    GlyphShape = lgs_Line
  end
  object LUp_PenWidth2: TPenWidthLookUp
    AddByLayer = False
  end
  object LUp_PenStyle2: TPenStyleLookUp
    AddByLayer = False
  end
  object LUp_FontSize2: TFontSizeLookUp
    AddByLayer = False
  end
  object LUp_FontStyle2: TFontStyleLookUp
    AddByLayer = False
  end
  object LUp_Font2: TFontLookUp
    AddByLayer = False
    FontDevice = fdBoth
    FontOptions = [fdTrueTypeOnly]
  end
  object LUp_DWGColor: TDWGColorLookUp
    SlimRows = True
    AddByLayer = False
    GlyphShape = lgs_Line
  end
  object LUp_ColorMode: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      'Domyślnie'
      ''
      ''
      0
      True
      47
      False
      'W kolorze'
      ''
      ''
      1
      True
      48
      False
      'W odcieniach szarości'
      ''
      ''
      2
      True
      49
      False
      'W odcieniach szarości ciemniej'
      ''
      ''
      3
      True
      50
      False
      'Czarno biało'
      ''
      ''
      4
      True
      51
      False
      'Monochromatycznie'
      ''
      ''
      7
      True
      52
      False
      'Monochromatycznie wszystko'
      ''
      ''
      8
      True
      53
      False)
  end
  object SLUp_ColorMode: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_ColorMode
    ItemsSubSet.SubSet = {
      9E01000000000000000000000000000000000000000000000000000000000000}
  end
  object SLUp_PlotColorMode: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_ColorMode
    ItemsSubSet.SubSet = {
      1E00000000000000000000000000000000000000000000000000000000000000}
  end
  object LUp_RipPaintMode: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      'Domyślnie'
      ''
      ''
      0
      True
      54
      False
      'Standardowy (szybki)'
      ''
      ''
      1
      True
      55
      False
      'Z pogrubianiem'
      ''
      ''
      2
      True
      56
      False
      'Z wygładzaniem'
      ''
      ''
      3
      True
      57
      False)
  end
  object SLUp_RipPaintMode: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_RipPaintMode
    ItemsSubSet.SubSet = {
      0E00000000000000000000000000000000000000000000000000000000000000}
  end
  object LUp_PlotScale: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      '1:10'
      ''
      ''
      10
      True
      58
      False
      '1:20'
      ''
      ''
      20
      True
      59
      False
      '1:50'
      ''
      ''
      50
      True
      60
      False
      '1:100'
      ''
      ''
      100
      True
      61
      False
      '1:200'
      ''
      ''
      200
      True
      62
      False
      '1:500'
      ''
      ''
      500
      True
      63
      False
      '1:1000'
      ''
      ''
      1000
      True
      64
      False
      'Skala użytkownika'
      ''
      ''
      -1
      True
      65
      False
      'Wypełnij kartkę'
      ''
      ''
      -2
      True
      66
      False)
  end
  object LUp_PictureUnits: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      'Milimetry [mm]'
      ''
      '0.001'
      0
      True
      67
      False
      'Centymetry [cm]'
      ''
      '0.01'
      1
      True
      68
      False
      'Metry [m]'
      ''
      '1'
      2
      True
      69
      False
      'Cale [in]'
      ''
      '0.0254'
      3
      True
      70
      False
      'Stopy [ft.]'
      ''
      '0.304'
      4
      True
      71
      False)
  end
  object LUp_PictureType: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      'Rozwinięcie'
      'Rysunek rozwinięcia instalacji.'
      '0'
      0
      True
      72
      False
      'Rzut'
      'Rysunek rzutu instalacji.'
      '1'
      1
      True
      73
      False
      'Rysunek'
      'Rysunek przeznaczony wyłącznie do rysowania (nie jest uwzględniany w trakcie obliczeń).'
      '2'
      2
      True
      74
      False)
  end
  object LUp_DXFDWGAttchedStoreMode: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      'Zawsze z pytaniem'
      'Zapisuj zawsze zadając pytanie gdy jest już plik a takiej nazwie.'
      ''
      0
      True
      75
      False
      'Zawsze bez pytania'
      'Zachowuj zawsze bez pytania nawet gdy jest już plik o takiej nazwie.'
      ''
      1
      True
      76
      False
      'Gdy nowsze lub brak'
      'Zachowuj tylko gdy wstawiony plik jest nowszy lub gdy w folderze nie ma jeszcze takiego pliku.'
      ''
      2
      True
      77
      False)
  end
  object LUp_LabelRowStyle: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      'Bez ramki'
      ''
      ''
      0
      True
      78
      False
      'Ramka'
      ''
      ''
      1
      True
      79
      False
      'Góra'
      ''
      ''
      2
      True
      80
      False
      'Boki'
      ''
      ''
      3
      True
      81
      False
      'Dół'
      ''
      ''
      4
      True
      82
      False
      'Ramka zaokr.'
      ''
      ''
      5
      True
      83
      False
      'Góra zaokr.'
      ''
      ''
      6
      True
      84
      False
      'Dół zaokr.'
      ''
      ''
      7
      True
      85
      False
      'Ram góra zaokr.'
      ''
      ''
      8
      True
      86
      False
      'Ram dół zaokr.'
      ''
      ''
      9
      True
      87
      False)
  end
  object LUp_LabelStyle: TLookUp
    Columns = 0
    AddEditItem = False
    Images = Glyphs
    Items.Items = (
      '0'
      ''
      '0'
      0
      True
      88
      False
      '1'
      ''
      '1'
      1
      True
      89
      False
      '2'
      ''
      '2'
      2
      True
      90
      False
      '3'
      ''
      '3'
      3
      True
      91
      False
      '4'
      ''
      '4'
      4
      True
      92
      False
      '5'
      ''
      '5'
      5
      True
      93
      False)
  end
  object SLUp_RoomLabelStyle: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LUp_LabelStyle
    ItemsSubSet.SubSet = {
      2A00000000000000000000000000000000000000000000000000000000000000}
  end
  object R_GlobalDrawConfig: TQVDBRecord
    object PF_SelectorColor: TPropertyLookUpField
      Caption = 'Kolor selektora'
      LookUp = LUp_Color2
      ValueProperty = 'SelectorColor'
    end
    object PF_ConnectorPenColor: TPropertyLookUpField
      Caption = 'Kolor łącznika'
      LookUp = LUp_Color2
      ValueProperty = 'ConnectorPenColor'
    end
    object PF_ConnectorBrushColor: TPropertyLookUpField
      Caption = 'Kolor tła łącznika'
      LookUp = LUp_Color2
      ValueProperty = 'ConnectorBrushColor'
    end
    object PF_FoundObjectColor: TPropertyLookUpField
      Caption = 'Kolor znalezionego obiektu'
      LookUp = LUp_Color2
      ValueProperty = 'FoundObjectColor'
    end
    object PF_FoundSelObjectColor: TPropertyLookUpField
      Caption = 'Kolor znalezionego zaznaczonego obiektu'
      LookUp = LUp_Color2
      ValueProperty = 'FoundSelObjectColor'
    end
    object PF_SelectedObjectColor: TPropertyLookUpField
      Caption = 'Kolor zaznaczonego obiektu'
      LookUp = LUp_Color2
      ValueProperty = 'SelectedObjectColor'
    end
    object PF_GridColor: TPropertyLookUpField
      Caption = 'Kolor punktów siatki'
      LookUp = LUp_Color2
      ValueProperty = 'GridColor'
    end
    object PF_ThreadCursorColor: TPropertyLookUpField
      Caption = 'Kolor kursora nitkowego'
      LookUp = LUp_Color2
      ValueProperty = 'ThreadCursorColor'
    end
    object PF_GroupFrameColor: TPropertyLookUpField
      Caption = 'Kolor ramki grupy obiektów'
      LookUp = LUp_Color2
      ValueProperty = 'GroupFrameColor'
    end
    object PF_MovingObjectColor: TPropertyLookUpField
      Caption = 'Kolor obiektów w trakcie przesuwania'
      LookUp = LUp_Color2
      ValueProperty = 'MovingObjectColor'
    end
    object PF_MovingObjectPenStyle: TPropertyLookUpField
      Caption = 'Styl linii obiektów w trakcie przesuwania'
      DisplayStyle = dsGlyph
      LookUp = LUp_PenStyle2
      ValueProperty = 'MovingObjectPenStyle'
    end
    object PF_DefMonoColor: TPropertyIntegerField
      Caption = 'Kolor monochromatycznego rysunku'
      BtnStyle = btnsArrowDown
      MinValue = 0
      MaxValue = 16777215
      FormulaProperty = 'ForDefMonoColor'
      OnPullDown = PF_DefMonoColorPullDown
      OnGetGlyph = PF_MonoColorGetGlyph
      ValueProperty = 'DefMonoColor'
    end
    object PF_DefRipPaintMode: TPropertyLookUpField
      Caption = 'Malowanie map bitowych'
      LookUp = SLUp_RipPaintMode
      ValueProperty = 'DefRipPaintMode'
    end
    object PF_DefColorMode: TPropertyLookUpField
      Caption = 'Odwzorowanie kolorów'
      LookUp = SLUp_ColorMode
      ValueProperty = 'DefColorMode'
    end
    object PF_LightGrayLevel: TPropertyByteField
      Caption = 'Szarość poprzedniego rysunku.'
      BtnStyle = btnsSpin
      Increment = 1
      MaxValue = 250
      ValueProperty = 'LightGrayLevel'
    end
    object PF_SelInWindow: TPropertyBooleanField
      Caption = 'Zaznaczaj obiekty w oknie'
      GroupIndex = 1
      ValueProperty = 'SelInWindow'
    end
    object PF_ThreadCursor: TPropertyBooleanField
      Caption = 'Kursor nitkowy'
      ValueProperty = 'ThreadCursor'
    end
    object PF_DrawInsertingObject: TPropertyBooleanField
      Caption = 'Rysuj wstawiany obiekt'
      ValueProperty = 'DrawInsertingObject'
    end
    object PF_MouseWheelScroll: TPropertyBooleanField
      Caption = 'Przewijanie rysunku rolką myszki'
      ValueProperty = 'MouseWheelScroll'
    end
    object PF_SelCross: TDataBooleanField
      Caption = 'Zaznaczaj przecięte obiekty'
      GroupIndex = 1
    end
    object PF_ConnSupport: TPropertyBooleanField
      Caption = 'Wspomaganie łączenia'
      OnChange = PF_DefaultAutoConnectDistChange
      ValueProperty = 'ConnSupport'
    end
    object PF_Orto: TPropertyBooleanField
      Caption = 'Rysowanie w trybie ORTO'
      ValueProperty = 'Orto'
    end
    object PF_MaxSelectDist: TPropertyIntegerField
      Caption = 'Maksymalna odległość odnajdywania obiektu'
      Units = 'cm'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 1
      MaxValue = 100
      ValueProperty = 'MaxSelectDist'
    end
    object PF_MaxGluDist: TPropertyIntegerField
      Caption = 'Maksymalna odległość sklejania'
      Units = 'cm'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 1
      MaxValue = 100
      ValueProperty = 'MaxGluDist'
    end
    object PF_DefaultAutoConnectDist: TPropertyIntegerField
      Caption = 'Maksymalny odstęp auto łączenia'
      Units = 'cm'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 1
      MaxValue = 100
      OnChange = PF_DefaultAutoConnectDistChange
      ValueProperty = 'DefaultAutoConnectDist'
    end
    object PF_DrawDelay: TPropertyIntegerField
      Caption = 'Opóźnienie rysowania'
      Units = 'ms'
      BtnStyle = btnsSpin
      Increment = 50
      MinValue = 50
      MaxValue = 1000
      ValueProperty = 'DrawDelay'
    end
    object PF_PanTimerInterval: TPropertyIntegerField
      Caption = 'Wyłączanie trybu przesuwania'
      Units = 'ms'
      BtnStyle = btnsSpin
      Increment = 100
      MinValue = 500
      MaxValue = 100000
      ValueProperty = 'PanTimerInterval'
    end
    object PF_IgnoreDistance: TPropertyIntegerField
      Caption = 'Dystans ignorowania obiektu'
      Units = 'cm'
      BtnStyle = btnsSpin
      Increment = 100
      MinValue = 100
      MaxValue = 1000
      ValueProperty = 'IgnoreDistance'
    end
    object PF_MaxUndoLimit: TPropertyIntegerField
      Caption = 'Limit cofania'
      BtnStyle = btnsSpin
      Increment = 100
      MinValue = 1
      MaxValue = 1000000
      ValueProperty = 'MaxUndoLimit'
    end
    object PF_StartInvalidateNo: TPropertyIntegerField
      Caption = 'Limit wymuszenia odmalowania okna'
      BtnStyle = btnsSpin
      Increment = 100
      MinValue = 0
      MaxValue = 10000
      ValueProperty = 'StartInvalidateNo'
    end
    object PF_MinScreenTextHeigh: TPropertyIntegerField
      Caption = 'Wysokość upraszczania tekstu'
      Units = 'punkty'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 0
      MaxValue = 10
      ValueProperty = 'MinScreenTextHeigh'
    end
    object PF_MinConnScale: TPropertyIntegerField
      Caption = 'Skala ukrywania łączników'
      Units = '%'
      BtnStyle = btnsSpin
      Increment = 10
      MinValue = 0
      MaxValue = 50
      ValueProperty = 'MinConnScale'
    end
    object PF_MinSimpleScale: TPropertyIntegerField
      Caption = 'Skala upraszczania rysunku'
      Units = '%'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 0
      MaxValue = 50
      ValueProperty = 'MinSimpleScale'
    end
    object PF_ConSize: TPropertyIntegerField
      Caption = 'Wielkość łącznika'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 1
      MaxValue = 10
      ValueProperty = 'ConSize'
    end
    object PF_SelectorSize: TPropertyIntegerField
      Caption = 'Wielkość selektora'
      MinValue = 1
      MaxValue = 10
      ValueProperty = 'SelectorSize'
    end
    object PF_MinLabelLen: TPropertyIntegerField
      Caption = 'Minimalna długość etykiety'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 1
      MaxValue = 100
      ValueProperty = 'MinLabelLen'
    end
    object PF_LabelMargin: TPropertyIntegerField
      Caption = 'Margines etykiety'
      Units = '%'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 0
      MaxValue = 100
      ValueProperty = 'LabelMargin'
    end
    object PF_DimOver: TPropertyIntegerField
      Caption = 'Przedłużenie linii wymiarowej'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 0
      MaxValue = 100
      ValueProperty = 'DimOver'
    end
    object PF_DimLineDist: TPropertyIntegerField
      Caption = 'Odległość linii wymiarowej'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 0
      MaxValue = 100
      ValueProperty = 'DimLineDist'
    end
    object PF_DimTextDist: TPropertyIntegerField
      Caption = 'Odległość wymiaru od linii'
      Units = '%'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 0
      MaxValue = 100
      ValueProperty = 'DimTextDist'
    end
    object PF_WinPicFileName: TEventStringField
      Caption = 'Plik z rysunkiem'
      BtnStyle = btnsDots
      OnGetText = PF_WinPicFileNameGetText
      OnSetText = PF_WinPicFileNameSetText
      OnPullDown = PF_WinPicFileNamePullDown
    end
    object PF_DXFDWGFileName: TEventStringField
      Caption = 'Plik dla rysunku DXF lub DWG'
      BtnStyle = btnsDots
      OnGetText = PF_DXFDWGFileNameGetText
      OnSetText = PF_DXFDWGFileNameSetText
      OnPullDown = PF_DXFDWGFileNamePullDown
    end
    object PF_EMFWMFFileName: TEventStringField
      Caption = 'Plik dla rysunku EMF lub WMF'
      BtnStyle = btnsDots
      OnGetText = PF_EMFWMFFileNameGetText
      OnSetText = PF_EMFWMFFileNameSetText
      OnPullDown = PF_EMFWMFFileNamePullDown
    end
    object PF_DiagramPlanSynchro: TDataBooleanField
      Caption = 'Synchronizacja rzutu z rozwinięciem'
      Value = True
    end
    object PF_SynchroPanDataSelect: TDataBooleanField
      Caption = 'Umieszczaj w tabeli danych elementy zaznaczone na rzucie'
      Value = True
    end
    object PF_SynchroDiagrams: TDataBooleanField
      Caption = 'Synchronizuj rozwinięcia'
      Value = True
    end
    object PF_SynchroPlans: TDataBooleanField
      Caption = 'Synchronizuj rzuty'
      Value = True
    end
    object PF_SynchroPictures: TDataBooleanField
      Caption = 'Synchronizuj rysunki'
    end
    object PF_SynchroDataRes: TDataBooleanField
      Caption = 'Synchronizuj dane z wynikami'
      Value = True
      OnChange = PF_SynchroDataResChange
    end
    object PF_GrayTypeEQPrevPicture: TDataBooleanField
      Caption = 'Maluj gdy tego samego typu'
      Value = True
    end
    object PF_DrawBlocksInCatListBox: TDataBooleanField
      Caption = 'Maluj minatury bloków'
      Value = True
    end
    object PF_ContinuePipesDraw: TDataBooleanField
      Caption = 'Maluj przewody tak jak łamane.'
      Value = True
    end
    object PF_PaintPipeFlowDir: TEventBooleanField
      Caption = 'Pokazuj kierunek przepływu w przewodach.'
      OnGetValue = PF_PaintPipeFlowDirGetValue
      OnSetValue = PF_PaintPipeFlowDirSetValue
    end
    object PF_PaintPipeInsul: TEventBooleanField
      Caption = 'Pokazuj izolację na przewodach'
      OnGetValue = PF_PaintPipeInsulGetValue
      OnSetValue = PF_PaintPipeInsulSetValue
    end
    object PF_PaintCritItems: TEventBooleanField
      Caption = 'Pokazuj gałęzie i obiegi krytyczne'
      OnGetValue = PF_PaintCritItemsGetValue
      OnSetValue = PF_PaintCritItemsSetValue
    end
  end
  object R_DrawWndConfig: TQVDBRecord
    object PF_Scale: TPropertyIntegerField
      Caption = 'Skala'
      Units = '%'
      BtnStyle = btnsSpin
      Increment = 5
      MinValue = 1
      MaxValue = 200
      LookUp = ZoomLookUp
      ValueProperty = 'Scale'
    end
    object PF_Grid: TPropertyIntegerField
      Caption = 'Wielkość siatki'
      Units = 'cm'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 5
      MaxValue = 1000
      ValueProperty = 'Grid'
    end
    object PF_Snap: TPropertyIntegerField
      Caption = 'Skok kursora'
      Units = 'cm'
      BtnStyle = btnsSpin
      Increment = 1
      MinValue = 1
      MaxValue = 1000
      ValueProperty = 'Snap'
    end
    object PF_ShowGrid: TPropertyBooleanField
      Caption = 'Pokaż siatkę'
      ValueProperty = 'ShowGrid'
    end
    object PF_HRulerVisible: TPropertyBooleanField
      Caption = 'Pokaż poziomą linijkę'
      ValueProperty = 'HRulerVisible'
    end
    object PF_VRulerVisible: TPropertyBooleanField
      Caption = 'Pokaż pionową linijkę'
      ValueProperty = 'VRulerVisible'
    end
    object PF_SnapOn: TPropertyBooleanField
      Caption = 'Włącz skok '
      ValueProperty = 'SnapOn'
    end
    object PF_ShowCords: TPropertyBooleanField
      Caption = 'Pokazuj współrzędne'
      ValueProperty = 'ShowCords'
    end
    object PF_GrayPrevPicture: TPropertyBooleanField
      Caption = 'Maluj poprzedni rysunek'
      ValueProperty = 'GrayPrevPicture'
    end
    object PF_SynchroPrevPicture: TPropertyBooleanField
      Caption = 'Synchronizuj z poprzednim'
      ValueProperty = 'SynchroPrevPicture'
    end
  end
  object R_RIPVIPConfig: TQVDBRecord
    object PF_DXFDWGTurnOffNotPrintLayersOnStore: TDataBooleanField
      Caption = 'Wyłączaj warstwy nieprzeznaczone do druku'
      Value = True
    end
    object PF_DXFDWGTurnOffFillLayersOnStore: TDataBooleanField
      Caption = 'Wyłączaj warstwy z wypełnieniami obiektów'
      Value = True
    end
    object PF_DXFDWGUseTextAlignment: TDataBooleanField
      Caption = 'Używaj funkcje równania tekstu'
    end
    object PF_DXFDWGAttachedFilesStoreMode: TDataLookUpField
      Caption = 'Zapisywanie wstawionych rysunków DXF i DWG.'
      Value = 0
      LookUp = LUp_DXFDWGAttchedStoreMode
    end
    object PF_RIPConvertBMPICOtoTIF: TDataBooleanField
      Caption = 'Konwertuj pliki BMP i ICO do formatu TIF'
      Value = True
    end
    object PF_RipWarningSize: TDataIntegerField
      Caption = 'Zalecana maksymalna wielkość rysunku'
      Units = '[MB]'
      MinValue = 1
      MaxValue = 500
      Value = 20
    end
  end
  object R_PictureProp: TQVDBRecord
    OnLinkObject = R_PicturePropLinkObject
    object PF_PictureColorMode: TPropertyLookUpField
      Caption = 'Odwzorowanie kolorów'
      OnChange = PF_PictureColorModeChange
      OnGetGlyph = PF_PictureColorModeGetGlyph
      LookUp = LUp_ColorMode
      ValueProperty = 'ColorModeF'
    end
    object PF_MonoColor: TPropertyIntegerField
      Caption = 'Monochromatyczny kolor rysunku'
      BtnStyle = btnsArrowDown
      MinValue = 0
      MaxValue = 16777215
      OnGetText = PF_MonoColorGetText
      OnPullDown = PF_MonoColorPullDown
      OnGetGlyph = PF_MonoColorGetGlyph
      ValueProperty = 'MonoColorF'
    end
    object PF_RipPaintMode: TPropertyLookUpField
      Caption = 'Malowanie mapy bitowej'
      OnGetGlyph = PF_RipPaintModeGetGlyph
      LookUp = LUp_RipPaintMode
      ValueProperty = 'RipPaintModeF'
    end
    object PF_PicFormatName: TPropertyStringField
      Caption = 'Typ rysunku'
      ValueProperty = 'PicFormatName'
    end
    object PF_PictureFileName: TPropertyStringField
      Caption = 'Wczytany z pliku'
      ValueProperty = 'FileName'
    end
    object PF_DateTime: TPropertyFloatField
      Caption = 'Data i czas utworzenia rysunku'
      ReadOnly = True
      MinValue = 1.7E308
      MaxValue = -1.7E308
      OnGetText = PF_DateTimeGetText
      ValueProperty = 'DateTime'
    end
    object PF_PctureFilled: TPropertyBooleanField
      Caption = 'Maluj z wypełnieniem'
      ValueProperty = 'Filled'
    end
  end
  object CatBlocksDlg: TCatDlg
    ListCaption = 'Symbole bloków'
    Options = [voInfoItemBtn, voSeltyp]
    StoreSize = True
  end
  object Cat_SystemBlocks: TCat
    Caption = 'Bloki Systemowe'
    AllowEmptySymbols = True
    AllowDuplicates = False
    DefaultExt = 'sbl'
    Filter = 'Wszystkie pliki (*.*)|*.*|Bloki systemowe (*.sbl)|*.sbl'
    FilterIndex = 2
    ImageIndex = 1
    TabImageIndex = 1
    Id = 0
    EditCatDlg = CatBlocksDlg
    ViewCatDlg = CatBlocksDlg
    SelectCatDlg = CatBlocksDlg
    OnGetNewItem = Cat_SystemBlocksGetNewItem
    OnInsertItem = Cat_SystemBlocksInsertItem
    OnLoadItems = Cat_SystemBlocksLoadItems
    OnStoreItems = Cat_SystemBlocksLoadItems
    OnItemSelChange = Cat_SystemBlocksItemSelChange
    OnGetFormEx = Cat_SystemBlocksGetFormEx
    OnDrawCatItem = Cat_SystemBlocksDrawCatItem
    OnMeasureCatItem = Cat_SystemBlocksMeasureCatItem
  end
  object Cat_RipProg: TCat
    Caption = 'Programy korekcji rysunków'
    AllowEmptySymbols = False
    AllowDuplicates = False
    DefaultExt = 'pkr'
    Filter = 'Wszystkie pliki (*.*)|*.*|Programy korekcji (*.pkr)|*.pkr'
    FilterIndex = 2
    OpenTitle = 'Otwórz program korekcji'
    StoreTitle = 'Zachowaj program korekcji'
    Id = 0
  end
  object ColorDialog: TColorDialog
  end

  object R_TextItem: TQVDBRecord
    OnLinkObject = R_TextItemLinkObject
    object PF_TObjClass: TPropertyByteField
      Caption = 'Typ'
      DisplayStyle = dsGlyph
      TabDisplayLength = 3
      ReadOnly = True
      LookUp = LUp_Classes
      LookUpReturnStr = rsId
      ValueProperty = 'ObjClass'
    end
    object PF_TText: TPropertyStringField
      Caption = 'Teksty'
      BtnStyle = btnsDots
      MaxLength = 2048
      TabDisplayLength = 30
      OnGetTabCellStyle = PF_TTextGetTabCellStyle
      ValueProperty = 'Text'
    end
    object PF_TAlign: TPropertyLookUpField
      Caption = 'Równaj'
      DisplayStyle = dsGlyph
      TabDisplayLength = 6
      OnGetTabCellStyle = PF_TAlignGetTabCellStyle
      LookUp = LUp_Allign
      ValueProperty = 'Align'
    end
    object PF_TFontName: TPropertyStringField
      Caption = 'Czcionka'
      BtnStyle = btnsArrowDown
      MaxLength = 20
      TabDisplayLength = 14
      OnChange = PF_TFontNameChange
      OnGetText = PF_TFontNameGetText
      OnPullDown = PF_TFontNamePullDown
      OnHelp = PF_TFontNameHelp
      LookUp = LUp_Font
      ValueProperty = 'FontName'
    end
    object PF_TFontStyle: TPropertyLookUpField
      Caption = 'Styl'
      DisplayStyle = dsGlyph
      TabDisplayLength = 4
      LookUp = LUp_FontStyle
      ValueProperty = 'FontStyle'
    end
    object PF_TFontSize: TPropertyIntegerField
      Caption = 'Rozmiar'
      TabDisplayLength = 11
      OnCheckText = PF_TFontSizeCheckText
      OnGetText = PF_TFontSizeGetText
      OnSetText = PF_TFontSizeSetText
      LookUp = LUp_FontSize
      MinValue = 2
      MaxValue = 500
      ValueProperty = 'FontSize'
    end
    object PF_TFontColor: TPropertyLookUpField
      Caption = 'Kolor'
      DisplayStyle = dsGlyph
      TabDisplayLength = 5
      OnSetText = PF_TFontColorSetText
      OnGetTabCellStyle = PF_TFontColorGetTabCellStyle
      LookUp = LUp_Color
      ValueProperty = 'FontColor'
    end
    object PF_TLayerName: TPropertyStringField
      Caption = 'Warstwa'
      BtnStyle = btnsArrowDown
      MaxLength = 32
      TabDisplayLength = 16
      OnPullDown = PF_TLayerNamePullDown
      OnHelp = PF_TLayerNameHelp
      ValueProperty = 'FLayerName'
    end
    object PF_IdStr: TPropertyStringField
      Caption = 'IdStr'
      Visible = False
      Required = False
      MaxLength = 255
      TabDisplayLength = 10
      ValueProperty = 'IdStr'
    end
  end
  object R_GraphItem: TQVDBRecord
    object PF_GObjClass: TPropertyByteField
      Caption = 'Typ'
      DisplayStyle = dsGlyph
      TabDisplayLength = 3
      ReadOnly = True
      LookUp = LUp_Classes
      LookUpReturnStr = rsId
      ValueProperty = 'ObjClass'
    end
    object PF_GPenStyle: TPropertyLookUpField
      Caption = 'Styl linii'
      DisplayStyle = dsGlyph
      TabDisplayLength = 10
      OnGetTabCellStyle = PF_GPenGetTabCellStyle
      LookUp = LUp_PenStyle
      ValueProperty = 'PenStyle'
    end
    object PF_GPenWidth: TPropertyLookUpField
      Caption = 'Grubość linii'
      TabDisplayLength = 13
      OnGetTabCellStyle = PF_GPenGetTabCellStyle
      LookUp = LUp_PenWidth
      ValueProperty = 'PenWidth'
    end
    object PF_GPenColor: TPropertyLookUpField
      Caption = 'Kolor linii'
      DisplayStyle = dsGlyph
      TabDisplayLength = 11
      OnSetText = PF_TFontColorSetText
      OnGetTabCellStyle = PF_GPenGetTabCellStyle
      LookUp = LUp_LineColor
      ValueProperty = 'PenColor'
    end
    object PF_GBrushColor: TPropertyLookUpField
      Caption = 'Kolor tła'
      TabCaption = 'Kolor wyp.'
      DisplayStyle = dsGlyph
      TabDisplayLength = 10
      OnSetText = PF_TFontColorSetText
      OnGetTabCellStyle = PF_GBrushColorGetTabCellStyle
      LookUp = LUp_Color
      ValueProperty = 'BrushColor'
    end
    object PF_GFilled: TPropertyBooleanField
      Caption = 'Wyp.'
      DisplayStyle = dsGlyph
      TabDisplayLength = 4
      OnGetTabCellStyle = PF_GFilledGetTabCellStyle
      LookUp = DM_System.LUp_Check
      DisplayValues = 'T;N'
      ValueProperty = 'Filled'
    end
    object PF_GLayerName: TPropertyStringField
      Caption = 'Warstwa'
      BtnStyle = btnsArrowDown
      MaxLength = 32
      TabDisplayLength = 16
      OnPullDown = PF_TLayerNamePullDown
      OnHelp = PF_TLayerNameHelp
      ValueProperty = 'FLayerName'
    end
    object PF_GPictureProp: TEventStringField
      Caption = 'Wł'
      BtnStyle = btnsDots
      TabDisplayLength = 3
      ReadOnly = True
      OnPullDown = PF_GPicturePropPullDown
      OnGetTabCellStyle = PF_GPicturePropGetTabCellStyle
    end
    object PF_BlockSymbol: TPropertyStringField
      Caption = 'Symbol bloku'
      Visible = False
      MaxLength = 32
      CharCase = ecUpperCase
      TabDisplayLength = 12
      OnGetTabCellStyle = PF_BlockSymbolGetTabCellStyle
      ValueProperty = 'BlockSymbol'
    end
  end
  object R_RefPoint: TQVDBRecord
    object PF_ObjClass_: TPropertyByteField
      Caption = 'Typ'
      DisplayStyle = dsGlyph
      TabDisplayLength = 3
      ReadOnly = True
      LookUp = LUp_Classes
      LookUpReturnStr = rsId
      ValueProperty = 'ObjClass'
    end
    object PF_Order: TPropertyIntegerField
      Caption = 'Pozycja'
      Hint = '|Pozycja decydująca o kolejności przeszukiwania warstw.'
      Required = False
      TabDisplayLength = 7
      ValueProperty = 'Order'
    end
    object PF_ConnPointsGroup: TPropertyLookUpField
      Caption = 'Grupa'
      Hint = '|Grupa do której należy punkt.'
      Required = False
      TabDisplayLength = 6
      ValueMode = vmItemIndex
      AcceptNotLookUpValues = True
      ValueProperty = 'ConnPointsGroup'
    end
    object PF_LayerId: TPropertyLookUpField
      Caption = 'Warstwa z obiektami'
      TabDisplayLength = 19
      AcceptNotLookUpValues = True
      ValueProperty = 'LayerId'
    end
    object PF_RelatedClass: TPropertyLookUpField
      Caption = 'Klasa obiektu'
      TabDisplayLength = 13
      OnChange = PF_RelatedClassChange
      AcceptNotLookUpValues = True
      ValueProperty = 'RelatedClass'
    end
    object PF_ObjectType: TPropertyLookUpField
      Caption = 'Typ obiektu'
      Required = False
      TabDisplayLength = 11
      AcceptNotLookUpValues = True
      ValueProperty = 'ObjectType'
    end
    object PF_PointId: TPropertyIntegerField
      Caption = 'Id'
      Required = False
      TabDisplayLength = 6
      MinValue = -1
      ValueProperty = 'PointId'
    end
    object PF_RotAngleRad: TPropertyFloatField
      Caption = 'Obr.'
      Units = '[°]'
      BtnStyle = btnsSpin
      TabDisplayLength = 7
      NumFp = 1
      DisplayScale = 57.2957795130823
      Increment = 5
      MinValue = -360
      MaxValue = 360
      ValueProperty = 'RotAngleRad'
    end
    object PF_Options: TPropertyIntegerField
      Caption = 'Opcje'
      BtnStyle = btnsArrowDown
      Required = False
      CharCase = ecUpperCase
      TabDisplayLength = 12
      OnCheckText = PF_OptionsCheckText
      OnGetText = PF_OptionsGetText
      OnSetText = PF_OptionsSetText
      OnPullDown = PF_OptionsPullDown
      ValueProperty = 'Options'
    end
  end
  object R_Layer: TQVDBRecord
    object PF_LGlyph: TEventStringField
      DisplayStyle = dsGlyph
      TabDisplayLength = 3
      ReadOnly = True
      OnGetGlyph = PF_LGlyphGetGlyph
    end
    object PF_LName: TPropertyStringField
      Caption = 'Nazwa warstwy'
      MaxLength = 32
      TabDisplayLength = 32
      OnCheckText = PF_LNameCheckText
      OnGetTabCellStyle = PF_LGetTabCellStyle
      ValueProperty = 'Name'
    end
    object PF_LPenStyle: TPropertyLookUpField
      Caption = 'Styl'
      Units = 'linii'
      DisplayStyle = dsGlyph
      TabDisplayLength = 5
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = LUp_PenStyle2
      ValueProperty = 'PenStyle'
    end
    object PF_LPenWidth: TPropertyLookUpField
      Caption = 'Grubość'
      Units = 'linii'
      TabDisplayLength = 7
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = LUp_PenWidth2
      ValueProperty = 'PenWidth'
    end
    object PF_LPenColor: TPropertyLookUpField
      Caption = 'Kolor'
      Units = 'linii'
      DisplayStyle = dsGlyph
      TabDisplayLength = 5
      OnSetText = PF_LPenColorSetText
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = LUp_LineColor2
      ValueProperty = 'PenColor'
    end
    object PF_LBrushColor: TPropertyLookUpField
      Caption = 'Kolor'
      Units = 'wyp.'
      DisplayStyle = dsGlyph
      TabDisplayLength = 5
      OnSetText = PF_LBrushColorSetText
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = LUp_Color2
      ValueProperty = 'BrushColor'
    end
    object PF_LFontName: TPropertyStringField
      Caption = 'Nazwa czcionki'
      TabCaption = 'Nazwa'
      Units = 'Czcionki'
      BtnStyle = btnsArrowDown
      MaxLength = 20
      TabDisplayLength = 14
      OnSetText = PF_LFontNameSetText
      OnPullDown = PF_LFontNamePullDown
      OnHelp = PF_LFontNameHelp
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = LUp_Font2
      ValueProperty = 'FontName'
    end
    object PF_LFontStyle: TPropertyLookUpField
      Caption = 'Styl czcionki'
      TabCaption = 'Styl'
      DisplayStyle = dsGlyph
      TabDisplayLength = 4
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = LUp_FontStyle2
      ValueProperty = 'FontStyle'
    end
    object PF_LFontSize: TPropertyIntegerField
      Caption = 'Wielkość'
      TabCaption = 'Wiel.'
      TabDisplayLength = 5
      OnSetText = PF_LFontSizeSetText
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = LUp_FontSize2
      MinValue = 2
      MaxValue = 500
      ValueProperty = 'FontSize'
    end
    object PF_LVisible: TPropertyBooleanField
      Caption = 'Warstwa widoczna'
      TabCaption = 'Wid.'
      DisplayStyle = dsGlyph
      TabDisplayLength = 4
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = DM_System.LUp_Check
      DisplayValues = 'T;N'
      ValueProperty = 'Visible'
    end
    object PF_LPrintable: TPropertyBooleanField
      Caption = 'Warstwa przeznaczona do druku.'
      TabCaption = 'Druk.'
      DisplayStyle = dsGlyph
      TabDisplayLength = 5
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = DM_System.LUp_Check
      DisplayValues = 'T;N'
      ValueProperty = 'Printable'
    end
    object PF_LFrozen: TPropertyBooleanField
      Caption = 'Warstwa zamrożona'
      TabCaption = 'Zam.'
      DisplayStyle = dsGlyph
      TabDisplayLength = 4
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = DM_System.LUp_Check
      DisplayValues = 'T;N'
      ValueProperty = 'Frozen'
    end
    object PF_UserLayer: TPropertyBooleanField
      Caption = 'Uż.'
      DisplayStyle = dsGlyph
      TabDisplayLength = 3
      ReadOnly = True
      OnGetTabCellStyle = PF_LGetTabCellStyle
      LookUp = DM_System.LUp_Check
      DisplayValues = 'T;N'
      ValueProperty = 'UserLayer'
    end
  end
  object R_PLO_Plot: TQVDBRecord
    object PF_PrinterIndex: TPropertyLookUpField
      Caption = '&Ploter'
      OnChange = PF_PrinterIndexChange
      ValueProperty = 'PrinterIndex'
    end
    object PF_PaperSize: TPropertyLookUpField
      Caption = '&Rozmiar papieru'
      ValueProperty = 'PaperSize'
    end
    object PF_PaperSource: TPropertyLookUpField
      Caption = 'Pod&awanie papieru'
      Required = False
      ValueProperty = 'PaperSource'
    end
    object PF_MargL: TPropertyFloatField
      Caption = '&Lewy margines'
      Units = 'cm'
      BtnStyle = btnsSpin
      Required = False
      NumFp = 2
      Increment = 0.1
      MaxValue = 100
      ValueProperty = 'MargL'
    end
    object PF_MargR: TPropertyFloatField
      Caption = '&Prawy margines'
      Units = 'cm'
      BtnStyle = btnsSpin
      Required = False
      NumFp = 2
      Increment = 0.1
      MaxValue = 100
      ValueProperty = 'MargR'
    end
    object PF_MargT: TPropertyFloatField
      Caption = '&Górny margines'
      Units = 'cm'
      BtnStyle = btnsSpin
      Required = False
      NumFp = 2
      Increment = 0.1
      MaxValue = 100
      ValueProperty = 'MargT'
    end
    object PF_MargB: TPropertyFloatField
      Caption = '&Dolny margines'
      Units = 'cm'
      BtnStyle = btnsSpin
      Required = False
      NumFp = 2
      Increment = 0.1
      MaxValue = 100
      ValueProperty = 'MargB'
    end
    object PF_Gutter: TPropertyFloatField
      Caption = '&Oprawa'
      Units = 'cm'
      BtnStyle = btnsSpin
      Required = False
      NumFp = 2
      Increment = 0.1
      MaxValue = 100
      ValueProperty = 'Gutter'
    end
    object PF_Orientation: TPropertyLookUpField
      Caption = 'Orientacja papieru'
      OnChange = PF_OrientationChange
      LookUp = DM_System.LUp_Orientation
      ValueProperty = 'Orientation'
    end
    object PF_Portrait: TEventBooleanField
      Caption = 'W p&ionie'
      GroupIndex = 1
      OnGetValue = PF_PortraitGetValue
      OnSetValue = PF_PortraitSetValue
    end
    object PF_Landscape: TEventBooleanField
      Caption = 'W po&ziomie'
      GroupIndex = 1
      OnGetValue = PF_LandscapeGetValue
      OnSetValue = PF_LandscapeSetValue
    end
    object PF_PlotScale: TPropertyIntegerField
      Caption = 'Skala plotowania'
      BtnStyle = btnsSpin
      Increment = 5
      MinValue = 10
      MaxValue = 1000
      ValueProperty = 'Scale'
    end
    object PF_StandardScale: TPropertyLookUpField
      Caption = 'Skala plotowania'
      LookUp = LUp_PlotScale
      ValueProperty = 'StandardScale'
    end
    object PF_PlotAll: TPropertyBooleanField
      Caption = 'Cały rysunek'
      GroupIndex = 2
      ValueProperty = 'PlotAll'
    end
    object PF_PlotWindow: TPropertyBooleanField
      Caption = 'Fragment widoczny w oknie'
      GroupIndex = 2
      ValueProperty = 'PlotWindow'
    end
    object PF_PlotColorMode: TPropertyLookUpField
      Caption = 'Odwzorowanie kolorów'
      LookUp = SLUp_PlotColorMode
      ValueProperty = 'ColorMode'
    end
    object PF_ShowPageNumbers: TPropertyBooleanField
      Caption = 'Pokaż numery stron'
      ValueProperty = 'ShowPageNumbers'
    end
    object PF_ShowPagenation: TPropertyBooleanField
      Caption = 'Pokaż podział na strony'
      ValueProperty = 'ShowPagenation'
    end
    object PF_PlotToFileName: TEventStringField
      Caption = 'Plik plotowania'
      BtnStyle = btnsDots
      OnGetText = PF_PlotToFileNameGetText
      OnSetText = PF_PlotToFileNameSetText
      OnPullDown = PF_PlotToFileNamePullDown
    end
    object PF_PlotPipeFlowDir: TEventBooleanField
      Caption = 'Pokazuj kierunek przepływu w przewodach.'
      OnGetValue = PF_PlotPipeFlowDirGetValue
      OnSetValue = PF_PlotPipeFlowDirSetValue
    end
    object PF_PlotPipeInsul: TEventBooleanField
      Caption = 'Pokazuj izolację na przewodach'
      OnGetValue = PF_PlotPipeInsulGetValue
      OnSetValue = PF_PlotPipeInsulSetValue
    end
    object PF_PlotCritItems: TEventBooleanField
      Caption = 'Pokazuj gałęzie i obiegi krytyczne'
      OnGetValue = PF_PlotCritItemsGetValue
      OnSetValue = PF_PlotCritItemsSetValue
    end
  end
  object TD_TxtItems: TDBTabData
    TabTitle = 'Elementy tekstowe'
    SortEnabled = True
    ShowUnits = False
    QVDBRecord = R_TextItem
    OnGetCount = TD_TxtItemsGetCount
    OnOwnerDrawCell = TD_ItemsOwnerDrawCell
    OnMultiLine = TD_ItemsMultiLine
    OnChangeCell = TD_ItemsChangeCell
    OnCellEnter = TD_ItemsCellEnter
    OnChangeCellText = TD_TxtItemsChangeCellText
    OnGetRecordLinkedObject = TD_ItemsGetRecordLinkedObject
  end
  object TD_GraphItems: TDBTabData
    TabTitle = 'Elementy graficzne'
    SortEnabled = True
    ShowUnits = False
    QVDBRecord = R_GraphItem
    OnGetCount = TD_GraphItemsGetCount
    OnOwnerDrawCell = TD_ItemsOwnerDrawCell
    OnMultiLine = TD_ItemsMultiLine
    OnChangeCell = TD_ItemsChangeCell
    OnCellEnter = TD_ItemsCellEnter
    OnGetRecordLinkedObject = TD_ItemsGetRecordLinkedObject
  end
  object TD_RefPoints: TDBTabData
    TabTitle = 'Punkty odniesienia'
    ShowUnits = False
    QVDBRecord = R_RefPoint
    OnGetCount = TD_RefPointsGetCount
    OnMultiLine = TD_ItemsMultiLine
    OnChangeCell = TD_ItemsChangeCell
    OnCellEnter = TD_ItemsCellEnter
    OnGetRecordLinkedObject = TD_ItemsGetRecordLinkedObject
  end
  object PLO_Plot: TPictureLayOut
  end
  object CurentPicturePlotLayout: TPictureLayOut
  end
  object CurentPicturePlotData: TVectPicturesPlotData
  end

  object R_Block: TQVDBRecord
  end
end
