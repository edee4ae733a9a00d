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
    Align = alClient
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
end
