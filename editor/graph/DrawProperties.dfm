object F_DrawProperties: TF_DrawProperties
  Left = 220
  Top = 100
  BorderIcons = [biSystemMenu, biHelp]
  BorderStyle = bsDialog
  Caption = 'Właściwości rysowania'
  ClientHeight = 526
  ClientWidth = 592
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object L_Scale: TQVDBCaptionLabel
    Left = 8
    Top = 10
    Width = 40
    Height = 13
    Caption = 'Skala'
  end
  object ED_Scale: TQVDBEdit
    Left = 56
    Top = 6
    Width = 60
    Height = 21
    TabOrder = 0
  end
  object UL_Scale: TQVDBUnitsLabel
    Left = 120
    Top = 10
    Width = 20
    Height = 13
    Caption = '%'
  end
  object L_Layers: TLabel
    Left = 156
    Top = 10
    Width = 90
    Height = 13
    Caption = 'Bieżąca warstwa:'
  end
  object CBX_Layers: TComboBox
    Left = 250
    Top = 6
    Width = 150
    Height = 21
    Style = csDropDownList
    TabOrder = 1
  end
  object Btn_EditLayers: TButton
    Left = 406
    Top = 4
    Width = 180
    Height = 25
    Caption = 'Edycja warstw rysunku'
    TabOrder = 2
    OnClick = Btn_EditLayersClick
  end
  object Btn_SetDefaultProperites: TButton
    Left = 406
    Top = 32
    Width = 180
    Height = 25
    Caption = 'Właściwości standardowe'
    TabOrder = 3
    OnClick = Btn_SetDefaultProperitesClick
  end
  object GB_Selection: TGroupBox
    Left = 4
    Top = 62
    Width = 290
    Height = 140
    Caption = 'Zaznaczanie obiektów'
    TabOrder = 4
    object L_SelectedObjectColor: TLabel
      Left = 8
      Top = 20
      Width = 140
      Height = 13
      Caption = 'Kolor zaznaczonego obiektu'
    end
    object CB_SelectedObjectColor: TQVDBLookUpComboBox
      Left = 150
      Top = 16
      Width = 132
      Height = 21
      TabOrder = 1
    end
    object L_FoundObjectColor: TLabel
      Left = 8
      Top = 46
      Width = 140
      Height = 13
      Caption = 'Kolor znalezionego obiektu'
    end
    object CB_FoundObjectColor: TQVDBLookUpComboBox
      Left = 150
      Top = 42
      Width = 132
      Height = 21
      TabOrder = 2
    end
    object L_FoundSelObjectColor: TLabel
      Left = 8
      Top = 72
      Width = 140
      Height = 13
      Caption = 'Kolor znal. zaznaczonego'
    end
    object CB_FoundSelObjectColor: TQVDBLookUpComboBox
      Left = 150
      Top = 68
      Width = 132
      Height = 21
      TabOrder = 3
    end
    object RB_SelInWindow: TQVDBRadioButton
      Left = 8
      Top = 96
      Width = 270
      Height = 17
      Caption = 'Zaznaczaj obiekty w oknie'
      TabOrder = 4
    end
    object RB_SelCross: TQVDBRadioButton
      Left = 8
      Top = 116
      Width = 270
      Height = 17
      Caption = 'Zaznaczaj przecięte obiekty'
      TabOrder = 5
    end
  end
  object GB_View: TGroupBox
    Left = 298
    Top = 62
    Width = 290
    Height = 140
    Caption = 'Wspomaganie rysowania w bieżącym widoku'
    TabOrder = 5
    object CB_ShowGrid: TQVDBCheckBox
      Left = 8
      Top = 20
      Width = 150
      Height = 17
      Caption = 'Pokaż siatkę'
      TabOrder = 1
    end
    object ED_Grid: TQVDBEdit
      Left = 170
      Top = 16
      Width = 60
      Height = 21
      TabOrder = 2
    end
    object L_GridUnits: TLabel
      Left = 234
      Top = 20
      Width = 20
      Height = 13
      Caption = 'cm'
    end
    object CB_SnapOn: TQVDBCheckBox
      Left = 8
      Top = 44
      Width = 150
      Height = 17
      Caption = 'Włącz skok '
      TabOrder = 3
    end
    object ED_Snap: TQVDBEdit
      Left = 170
      Top = 40
      Width = 60
      Height = 21
      TabOrder = 4
    end
    object L_SnapUnits: TLabel
      Left = 234
      Top = 44
      Width = 20
      Height = 13
      Caption = 'cm'
    end
    object CB_HRulerVisible: TQVDBCheckBox
      Left = 8
      Top = 66
      Width = 250
      Height = 17
      Caption = 'Pokaż poziomą linijkę'
      TabOrder = 5
    end
    object CB_VRulerVisible: TQVDBCheckBox
      Left = 8
      Top = 85
      Width = 250
      Height = 17
      Caption = 'Pokaż pionową linijkę'
      TabOrder = 6
    end
    object CB_GrayPrevPicture: TQVDBCheckBox
      Left = 8
      Top = 104
      Width = 250
      Height = 17
      Caption = 'Maluj poprzedni rysunek'
      TabOrder = 7
    end
    object CB_ApplyToAll: TCheckBox
      Left = 8
      Top = 123
      Width = 270
      Height = 17
      Caption = 'Zastosuj dla wszystkich widoków'
      TabOrder = 8
    end
  end
  object GB_Global: TGroupBox
    Left = 4
    Top = 206
    Width = 584
    Height = 176
    Caption = 'Globalne właściwości rysowania'
    TabOrder = 6
    object CB_ConnSupport: TQVDBCheckBox
      Left = 8
      Top = 20
      Width = 200
      Height = 17
      Caption = 'Wspomaganie łączenia'
      TabOrder = 1
    end
    object CB_Orto: TQVDBCheckBox
      Left = 8
      Top = 40
      Width = 200
      Height = 17
      Caption = 'Rysowanie w trybie ORTO'
      TabOrder = 2
    end
    object CB_ThreadCursor: TQVDBCheckBox
      Left = 8
      Top = 60
      Width = 200
      Height = 17
      Caption = 'Kursor nitkowy'
      TabOrder = 3
    end
    object CB_DrawInsertingObject: TQVDBCheckBox
      Left = 8
      Top = 80
      Width = 200
      Height = 17
      Caption = 'Rysuj wstawiany obiekt'
      TabOrder = 4
    end
    object CB_MouseWheelScroll: TQVDBCheckBox
      Left = 8
      Top = 100
      Width = 240
      Height = 17
      Caption = 'Przewijanie rysunku rolką myszki'
      TabOrder = 5
    end
    object CB_GrayTypeEQPrevPicture: TQVDBCheckBox
      Left = 8
      Top = 120
      Width = 200
      Height = 17
      Caption = 'Maluj gdy tego samego typu'
      TabOrder = 6
    end
    object L_MoveingObjectPenStyle: TLabel
      Left = 296
      Top = 20
      Width = 166
      Height = 13
      Caption = 'Styl linii przesuwanych'
    end
    object CB_MoveingObjectPenStyle: TQVDBLookUpComboBox
      Left = 466
      Top = 16
      Width = 110
      Height = 21
      TabOrder = 7
    end
    object L_MovingObjectColor: TLabel
      Left = 296
      Top = 46
      Width = 166
      Height = 13
      Caption = 'Kolor przesuwanych'
    end
    object CB_MovingObjectColor: TQVDBLookUpComboBox
      Left = 466
      Top = 42
      Width = 110
      Height = 21
      TabOrder = 8
    end
    object L_GridColor: TLabel
      Left = 296
      Top = 72
      Width = 166
      Height = 13
      Caption = 'Kolor punktów siatki'
    end
    object CB_GridColor: TQVDBLookUpComboBox
      Left = 466
      Top = 68
      Width = 110
      Height = 21
      TabOrder = 9
    end
    object L_ThreadCursorColor: TLabel
      Left = 296
      Top = 98
      Width = 166
      Height = 13
      Caption = 'Kolor kursora nitkowego'
    end
    object CB_ThreadCursorColor: TQVDBLookUpComboBox
      Left = 466
      Top = 94
      Width = 110
      Height = 21
      TabOrder = 10
    end
    object L_MaxUndoLimit: TLabel
      Left = 296
      Top = 124
      Width = 166
      Height = 13
      Caption = 'Limit cofania'
    end
    object ED_MaxUndoLimit: TQVDBEdit
      Left = 466
      Top = 120
      Width = 80
      Height = 21
      TabOrder = 11
    end
    object L_MinScreenTextHeigh: TLabel
      Left = 296
      Top = 150
      Width = 166
      Height = 13
      Caption = 'Wysokość upraszczania tekstu'
    end
    object ED_MinScreenTextHeigh: TQVDBEdit
      Left = 466
      Top = 146
      Width = 40
      Height = 21
      TabOrder = 12
    end
    object L_LightGrayLevel: TLabel
      Left = 8
      Top = 150
      Width = 180
      Height = 13
      Caption = 'Szarość poprzedniego rysunku.'
    end
    object ED_LightGrayLevel: TQVDBEdit
      Left = 190
      Top = 146
      Width = 50
      Height = 21
      TabOrder = 13
    end
    object QVShape1: TQVShape
      Left = 246
      Top = 146
      Width = 14
      Height = 21
    end
    object QVShape2: TQVShape
      Left = 262
      Top = 146
      Width = 14
      Height = 21
    end
    object QVShape3: TQVShape
      Left = 278
      Top = 146
      Width = 14
      Height = 21
    end
  end
  object GB_Pictures: TGroupBox
    Left = 4
    Top = 386
    Width = 290
    Height = 100
    Caption = 'Malowanie rysunków DXF, DWG, TIF, BMP '
    TabOrder = 7
    object L_DefMonoColor: TLabel
      Left = 8
      Top = 20
      Width = 130
      Height = 13
      Caption = 'Kolor monochromatyczny'
    end
    object ED_DefMonoColor: TQVDBEdit
      Left = 140
      Top = 16
      Width = 140
      Height = 21
      TabOrder = 1
    end
    object L_DefRipPaintMode: TLabel
      Left = 8
      Top = 46
      Width = 130
      Height = 13
      Caption = 'Malowanie map bitowych'
    end
    object CB_DefRipPaintMode: TQVDBLookUpComboBox
      Left = 140
      Top = 42
      Width = 140
      Height = 21
      TabOrder = 2
    end
    object L_DefColorMode: TLabel
      Left = 8
      Top = 72
      Width = 130
      Height = 13
      Caption = 'Odwzorowanie kolorów'
    end
    object CB_DefColorMode: TQVDBLookUpComboBox
      Left = 140
      Top = 68
      Width = 140
      Height = 21
      TabOrder = 3
    end
  end
  object GB_Synchro: TGroupBox
    Left = 298
    Top = 386
    Width = 290
    Height = 100
    Caption = 'Synchronizacja rysunków'
    TabOrder = 8
    object CB_SynchroDiagrams: TQVDBCheckBox
      Left = 8
      Top = 20
      Width = 250
      Height = 17
      Caption = 'Synchronizuj rozwinięcia'
      TabOrder = 1
    end
    object CB_SynchroPlans: TQVDBCheckBox
      Left = 8
      Top = 40
      Width = 250
      Height = 17
      Caption = 'Synchronizuj rzuty'
      TabOrder = 2
    end
    object CB_SynchroPictures: TQVDBCheckBox
      Left = 8
      Top = 60
      Width = 250
      Height = 17
      Caption = 'Synchronizuj rysunki'
      TabOrder = 3
    end
    object CB_SynchroDataRes: TQVDBCheckBox
      Left = 8
      Top = 80
      Width = 250
      Height = 17
      Caption = 'Synchronizuj dane z wynikami'
      TabOrder = 4
    end
  end
  object Btn_Ok: TButton
    Left = 350
    Top = 494
    Width = 75
    Height = 25
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 9
  end
  object Btn_Cancel: TButton
    Left = 431
    Top = 494
    Width = 75
    Height = 25
    Cancel = True
    Caption = 'Anuluj'
    ModalResult = 2
    TabOrder = 10
  end
  object Btn_Help: TButton
    Left = 512
    Top = 494
    Width = 75
    Height = 25
    Caption = 'Pomo&c'
    TabOrder = 11
  end
end
