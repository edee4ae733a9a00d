object F_SelecBlockScale: TF_SelecBlockScale
  Left = 300
  Top = 250
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Skalowanie bloku'
  ClientHeight = 214
  ClientWidth = 290
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  PixelsPerInch = 96
  Position = poScreenCenter
  Scaled = False
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object L_Items: TLabel
    Left = 8
    Top = 6
    Width = 100
    Height = 13
    Caption = 'Skala bloku:'
  end
  object LB_Items: TListBox
    Left = 8
    Top = 22
    Width = 180
    Height = 184
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ItemHeight = 22
    ParentFont = False
    TabOrder = 0
    OnDblClick = LB_ItemsDblClick
  end
  object Btn_Ok: TBitBtn
    Left = 196
    Top = 22
    Width = 88
    Height = 25
    TabOrder = 1
    Kind = bkOK
  end
  object Btn_Cancel: TBitBtn
    Left = 196
    Top = 52
    Width = 88
    Height = 25
    Caption = 'Anuluj'
    TabOrder = 2
    Kind = bkCancel
  end
  object Btn_Help: TBitBtn
    Left = 196
    Top = 82
    Width = 88
    Height = 25
    Caption = 'Pomo&c'
    TabOrder = 3
    Kind = bkHelp
  end
end
