object F_PrintFormat: TF_PrintFormat
  Left = 300
  Top = 150
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Format wydruku'
  ClientHeight = 340
  ClientWidth = 420
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62040
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnActivate = FormActivate
  OnClose = FormClose
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  object PC_Format: TPageControl
    Left = 0
    Top = 0
    Width = 420
    Height = 300
    ActivePage = TS_Page
    TabOrder = 0
    object TS_Print: TTabSheet
      Caption = '&Wydruki'
    end
    object TS_Page: TTabSheet
      Caption = '&Układ strony'
      object L_Printer: TLabel
        Left = 8
        Top = 8
        Width = 60
        Height = 13
        Caption = '&Drukarka'
        FocusControl = CB_Printer
      end
      object CB_Printer: TQVDBLookUpComboBox
        Left = 120
        Top = 4
        Width = 284
        Height = 21
        TabOrder = 0
      end
      object L_PaperSize: TLabel
        Left = 8
        Top = 34
        Width = 100
        Height = 13
        Caption = '&Rozmiar papieru'
        FocusControl = CB_PaperSize
      end
      object CB_PaperSize: TQVDBLookUpComboBox
        Left = 120
        Top = 30
        Width = 284
        Height = 21
        TabOrder = 1
      end
      object L_PaperSource: TLabel
        Left = 8
        Top = 60
        Width = 100
        Height = 13
        Caption = 'Pod&awanie papieru'
        FocusControl = CB_PaperSource
      end
      object CB_PaperSource: TQVDBLookUpComboBox
        Left = 120
        Top = 56
        Width = 284
        Height = 21
        TabOrder = 2
      end
      object GB_Margins: TGroupBox
        Left = 8
        Top = 84
        Width = 196
        Height = 160
        Caption = 'Marginesy'
        TabOrder = 3
        object L_MargT: TLabel
          Left = 8
          Top = 22
          Width = 100
          Height = 13
          Caption = '&Górny margines'
          FocusControl = ED_MargT
        end
        object ED_MargT: TQVDBEdit
          Left = 120
          Top = 18
          Width = 64
          Height = 21
          TabOrder = 0
        end
        object L_MargB: TLabel
          Left = 8
          Top = 48
          Width = 100
          Height = 13
          Caption = '&Dolny margines'
          FocusControl = ED_MargB
        end
        object ED_MargB: TQVDBEdit
          Left = 120
          Top = 44
          Width = 64
          Height = 21
          TabOrder = 1
        end
        object L_MargL: TLabel
          Left = 8
          Top = 74
          Width = 100
          Height = 13
          Caption = '&Lewy margines'
          FocusControl = ED_MargL
        end
        object ED_MargL: TQVDBEdit
          Left = 120
          Top = 70
          Width = 64
          Height = 21
          TabOrder = 2
        end
        object L_MargR: TLabel
          Left = 8
          Top = 100
          Width = 100
          Height = 13
          Caption = '&Prawy margines'
          FocusControl = ED_MargR
        end
        object ED_MargR: TQVDBEdit
          Left = 120
          Top = 96
          Width = 64
          Height = 21
          TabOrder = 3
        end
        object L_Gutter: TLabel
          Left = 8
          Top = 126
          Width = 100
          Height = 13
          Caption = '&Oprawa'
          FocusControl = ED_Gutter
        end
        object ED_Gutter: TQVDBEdit
          Left = 120
          Top = 122
          Width = 64
          Height = 21
          TabOrder = 4
        end
      end
      object GB_Orientation: TGroupBox
        Left = 212
        Top = 84
        Width = 192
        Height = 72
        Caption = 'Orientacja papieru'
        TabOrder = 4
        object Img_Portrait: TOrientationPicture
          Left = 10
          Top = 16
          Width = 16
          Height = 22
          BevelOuter = bvLowered
          Caption = ''
          Color = clWindow
          OnClick = Img_PortraitClick
        end
        object RB_Portrait: TQVDBRadioButton
          Left = 34
          Top = 19
          Width = 110
          Height = 17
          Caption = 'W p&ionie'
          TabOrder = 0
        end
        object Img_Landscape: TOrientationPicture
          Left = 7
          Top = 44
          Width = 22
          Height = 16
          BevelOuter = bvLowered
          Caption = ''
          Color = clWindow
          OnClick = Img_LandscapeClick
        end
        object RB_Landscape: TQVDBRadioButton
          Left = 34
          Top = 43
          Width = 110
          Height = 17
          Caption = 'W po&ziomie'
          TabOrder = 1
        end
      end
      object GB_Options: TGroupBox
        Left = 212
        Top = 160
        Width = 192
        Height = 112
        Caption = 'Opcje wydruku'
        TabOrder = 5
        object L_PenWidth: TLabel
          Left = 8
          Top = 20
          Width = 110
          Height = 13
          Caption = 'Grubość ramki tabel'
          FocusControl = CB_PenWidth
        end
        object CB_PenWidth: TQVDBLookUpComboBox
          Left = 124
          Top = 16
          Width = 60
          Height = 21
          TabOrder = 0
        end
        object CB_PrintPageNumber: TQVDBCheckBox
          Left = 8
          Top = 42
          Width = 176
          Height = 17
          Caption = 'Drukuj numery stron'
          TabOrder = 1
        end
        object CB_PrintHeader: TQVDBCheckBox
          Left = 8
          Top = 60
          Width = 176
          Height = 17
          Caption = 'Drukuj nagłówki'
          TabOrder = 2
        end
        object CB_PrintFooter: TQVDBCheckBox
          Left = 8
          Top = 78
          Width = 100
          Height = 17
          Caption = 'Drukuj stopki'
          TabOrder = 3
        end
        object L_StartPageNo: TLabel
          Left = 8
          Top = 96
          Width = 90
          Height = 13
          Caption = 'Numer pierwszej'
          FocusControl = ED_StartPageNo
        end
        object ED_StartPageNo: TQVDBEdit
          Left = 124
          Top = 92
          Width = 60
          Height = 21
          TabOrder = 4
        end
      end
    end
    object TS_Fonts: TTabSheet
      Caption = 'Czcion&ki'
    end
  end
  object P_Buttons: TPanel
    Left = 0
    Top = 300
    Width = 420
    Height = 40
    Align = alBottom
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 1
    object Btn_Ok: TButton
      Left = 62
      Top = 8
      Width = 92
      Height = 25
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 0
    end
    object Btn_Cancel: TButton
      Left = 164
      Top = 8
      Width = 92
      Height = 25
      Cancel = True
      Caption = 'Anuluj'
      ModalResult = 2
      TabOrder = 1
    end
    object Btn_Help: TButton
      Left = 266
      Top = 8
      Width = 92
      Height = 25
      Caption = 'Pomo&c'
      TabOrder = 2
      OnClick = HelpClick
    end
  end
end
