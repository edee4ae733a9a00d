object F_PrintPrev: TF_PrintPrev
  Left = 100
  Top = 60
  Caption = 'Podgląd wydruku tabeli'
  ClientHeight = 560
  ClientWidth = 640
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62050
  KeyPreview = True
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  WindowState = wsMaximized
  OnClose = FormClose
  OnCreate = FormCreate
  OnShow = FormShow
  object P_Tools: TPanel
    Left = 0
    Top = 0
    Width = 640
    Height = 30
    Align = alTop
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 0
    object Btn_First: TButton
      Left = 2
      Top = 3
      Width = 28
      Height = 24
      Hint = 'Pierwsza strona'
      Caption = '|<'
      TabStop = False
      OnClick = PageButtonClick
    end
    object Btn_PageUp: TButton
      Left = 32
      Top = 3
      Width = 28
      Height = 24
      Hint = 'Poprzednia strona'
      Caption = '<'
      TabStop = False
      OnClick = PageButtonClick
    end
    object Btn_PageDown: TButton
      Left = 62
      Top = 3
      Width = 28
      Height = 24
      Hint = 'Następna strona'
      Caption = '>'
      TabStop = False
      OnClick = PageButtonClick
    end
    object Btn_Last: TButton
      Left = 92
      Top = 3
      Width = 28
      Height = 24
      Hint = 'Ostatnia strona'
      Caption = '>|'
      TabStop = False
      OnClick = PageButtonClick
    end
    object Btn_GoTo: TButton
      Left = 124
      Top = 3
      Width = 60
      Height = 24
      Hint = 'Pokaż stronę'
      Caption = 'Strona...'
      TabStop = False
      OnClick = PageButtonClick
    end
    object Btn_Format: TButton
      Left = 188
      Top = 3
      Width = 60
      Height = 24
      Hint = 'Format wydruku'
      Caption = 'Format...'
      TabStop = False
      OnClick = PageButtonClick
    end
    object Btn_Print: TButton
      Left = 252
      Top = 3
      Width = 60
      Height = 24
      Hint = 'Drukuj'
      Caption = 'Drukuj...'
      TabStop = False
      OnClick = PageButtonClick
    end
    object Btn_FormatTab: TButton
      Left = 316
      Top = 3
      Width = 100
      Height = 24
      Action = Act_FormatTab
      TabStop = False
    end
    object Btn_SortTab: TButton
      Left = 420
      Top = 3
      Width = 100
      Height = 24
      Action = Act_SortTab
      TabStop = False
    end
    object Btn_Close: TButton
      Left = 524
      Top = 3
      Width = 70
      Height = 24
      Cancel = True
      Caption = 'Zamknij'
      TabStop = False
      OnClick = Btn_CloseClick
    end
  end
  object PageLayOut: TPageLayOut
    PrinterIndex = -1
    PaperSource = 1
    PaperSize = 9
    Orientation = 1
    PenWidth = 0
  end
  object AL_Own: TActionList
    object Act_FormatTab: TAction
      Caption = 'Formatuj tabelę'
      OnExecute = Act_FormatTabExecute
      OnUpdate = Act_FormatTabUpdate
    end
    object Act_SortTab: TAction
      Caption = 'Sortuj tabelę'
      OnExecute = Act_SortTabExecute
      OnUpdate = Act_SortTabUpdate
    end
  end
end
