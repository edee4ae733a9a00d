object F_GraphTables: TF_GraphTables
  Left = 0
  Top = 0
  Align = alClient
  BorderIcons = []
  BorderStyle = bsNone
  ClientHeight = 200
  ClientWidth = 500
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Scaled = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object TabSet: TQVTabSet
    Left = 0
    Top = 178
    Width = 500
    Height = 22
    Align = alBottom
    Margin = 4
    SelectedColor = clWindow
    UnselectedColor = cl3DLight
    Style = tsFlat
    Images = Img_Tabs
    OnChange = TabSetChange
  end
  object T_Data: TTab
    Left = 0
    Top = 0
    Width = 500
    Height = 178
    Align = alClient
    TabNextCell = True
    Font.Name = 'Courier New'
    Font.Style = [fsBold]
    HeaderColor = clBtnFace
    BackGroundColor = clWindow
    TabOrder = 0
  end
  object Img_Tabs: TImageList
  end
end
