object F_Sample: TF_Sample
  Left = 100
  Top = 80
  BorderStyle = bsDialog
  Caption = 'Próbka'
  ClientHeight = 120
  ClientWidth = 200
  Color = clBtnFace
  KeyPreview = True
  ActiveControl = Box2
  OnCreate = FormCreate
  OnKeyDown = FormKeyDown
  PixelsPerInch = 96
  TextHeight = 13
  object Box1: TTestBox
    Left = 8
    Top = 8
    Width = 80
    Height = 30
    TabOrder = 0
    TabStop = True
    OnClick = Box1Click
  end
  object Box2: TTestBox
    Left = 100
    Top = 8
    Width = 80
    Height = 30
    TabOrder = 1
    TabStop = True
    OnEnter = Box2Enter
  end
  object Mark1: TTestMark
    Left = 8
    Top = 60
    Width = 40
    Height = 20
    Color = clRed
    OnClick = Mark1Click
  end
  object Bottom: TTestBox
    Left = 0
    Top = 90
    Width = 200
    Height = 30
    Align = alBottom
    Color = clBlue
  end
end
