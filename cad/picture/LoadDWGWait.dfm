object F_LoadDWGWait: TF_LoadDWGWait
  Left = 300
  Top = 250
  BorderIcons = []
  BorderStyle = bsNone
  Caption = ''
  ClientHeight = 42
  ClientWidth = 252
  Color = clInfoBk
  FormStyle = fsStayOnTop
  Position = poScreenCenter
  Scaled = False
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 252
    Height = 42
    Align = alTop
    BevelInner = bvRaised
    BevelOuter = bvLowered
    Caption = 'Wczytywanie rysunku. Prosz'#281' czeka'#263'.'
    Color = clInfoBk
    Font.Height = -11
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 0
  end
  object ProgressBar1: TProgressBar
    Left = 8
    Top = 48
    Width = 154
    Height = 16
    Max = 1000
    Smooth = True
    Visible = False
  end
  object Btn_Cancel: TButton
    Left = 170
    Top = 45
    Width = 75
    Height = 23
    Cancel = True
    Caption = 'Anuluj'
    TabOrder = 1
    Visible = False
    OnClick = Btn_CancelClick
  end
end
