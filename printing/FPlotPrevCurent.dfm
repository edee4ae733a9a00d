object F_PlotPrevCurent: TF_PlotPrevCurent
  Left = 100
  Top = 60
  Caption = 'Podgląd plotowania rysunku'
  ClientHeight = 480
  ClientWidth = 720
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  HelpContext = 62051
  KeyPreview = True
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnClose = FormClose
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  OnShow = FormShow
  object P_Tools: TPanel
    Left = 0
    Top = 0
    Width = 720
    Height = 30
    Align = alTop
    BevelOuter = bvNone
    Caption = ''
    TabOrder = 0
    object Btn_ZoomIn: TButton
      Left = 2
      Top = 3
      Width = 28
      Height = 24
      Hint = 'Powiększ'
      Caption = '+'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_ZoomOut: TButton
      Left = 32
      Top = 3
      Width = 28
      Height = 24
      Hint = 'Pomniejsz'
      Caption = '-'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_ZoomAll: TButton
      Left = 62
      Top = 3
      Width = 32
      Height = 24
      Hint = 'Cały rysunek'
      Caption = '[ ]'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_Repaint: TButton
      Left = 96
      Top = 3
      Width = 60
      Height = 24
      Hint = 'Odśwież'
      Caption = 'Odśwież'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_Pagenation: TButton
      Left = 158
      Top = 3
      Width = 60
      Height = 24
      Hint = 'Pokaż podział na strony'
      Caption = 'Podział'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_PageNumbers: TButton
      Left = 220
      Top = 3
      Width = 60
      Height = 24
      Hint = 'Pokaż numery stron'
      Caption = 'Numery'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_PlotFormat: TButton
      Left = 282
      Top = 3
      Width = 110
      Height = 24
      Action = Act_PlotFormat
      TabStop = False
    end
    object Btn_Plot: TButton
      Left = 394
      Top = 3
      Width = 80
      Height = 24
      Action = act_Plot
      TabStop = False
    end
    object Btn_Close: TButton
      Left = 476
      Top = 3
      Width = 64
      Height = 24
      Cancel = True
      Caption = 'Zamknij'
      TabStop = False
      OnClick = Btn_CloseClick
    end
    object Btn_ScrollLeft: TButton
      Left = 542
      Top = 3
      Width = 22
      Height = 24
      Hint = 'W lewo|Przewija widok w lewo.'
      Caption = '<'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_ScrollRight: TButton
      Left = 566
      Top = 3
      Width = 22
      Height = 24
      Hint = 'W prawo|Przewija widok w prawo.'
      Caption = '>'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_ScrollUp: TButton
      Left = 590
      Top = 3
      Width = 22
      Height = 24
      Hint = 'W górę|Przewija widok w górę.'
      Caption = '^'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_ScrollDown: TButton
      Left = 614
      Top = 3
      Width = 22
      Height = 24
      Hint = 'W dół|Przewija widok w dół.'
      Caption = 'v'
      TabStop = False
      OnClick = ToolClick
    end
    object Btn_Help: TButton
      Left = 640
      Top = 3
      Width = 64
      Height = 24
      Caption = 'Pomo&c'
      TabStop = False
      OnClick = HelpClick
    end
  end
  object AL_Own: TActionList
    object Act_PlotFormat: TAction
      Caption = 'Format plotowania'
      OnExecute = Act_PlotFormatExecute
    end
    object act_Plot: TAction
      Caption = '&Plotuj ...'
      OnExecute = act_PlotExecute
    end
  end
end
