object BarItemAddEditor: TBarItemAddEditor
  Left = 400
  Top = 300
  BorderStyle = bsDialog
  Caption = 'Add New Bar Item'
  ClientHeight = 150
  ClientWidth = 263
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  FormStyle = fsStayOnTop
  Position = poScreenCenter
  OnShow = FormShow
  object LType: TLabel
    Left = 8
    Top = 12
    Width = 27
    Height = 13
    Caption = 'Type:'
  end
  object LCategory: TLabel
    Left = 8
    Top = 40
    Width = 45
    Height = 13
    Caption = 'Category:'
  end
  object LName: TLabel
    Left = 8
    Top = 68
    Width = 31
    Height = 13
    Caption = 'Name:'
  end
  object LCaption: TLabel
    Left = 8
    Top = 96
    Width = 39
    Height = 13
    Caption = 'Caption:'
  end
  object ComboBox1: TComboBox
    Left = 62
    Top = 8
    Width = 194
    Height = 21
    Style = csDropDownList
    DropDownCount = 100
    TabOrder = 0
    OnClick = ComboBox1Click
    OnChange = ComboBox1Click
  end
  object ComboBox2: TComboBox
    Left = 62
    Top = 36
    Width = 194
    Height = 21
    Style = csDropDownList
    TabOrder = 1
  end
  object Edit1: TEdit
    Left = 62
    Top = 64
    Width = 194
    Height = 21
    TabOrder = 2
  end
  object Edit2: TEdit
    Left = 62
    Top = 92
    Width = 194
    Height = 21
    TabOrder = 3
    Text = 'New Item'
  end
  object BOk: TButton
    Left = 100
    Top = 122
    Width = 73
    Height = 23
    Caption = 'OK'
    Default = True
    ModalResult = 1
    TabOrder = 4
    OnClick = BOkClick
  end
  object BCancel: TButton
    Left = 184
    Top = 122
    Width = 73
    Height = 23
    Cancel = True
    Caption = 'Cancel'
    ModalResult = 2
    TabOrder = 5
  end
end
