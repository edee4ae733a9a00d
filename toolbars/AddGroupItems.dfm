object frmAddGroupItems: TfrmAddGroupItems
  Left = 400
  Top = 300
  Width = 364
  Height = 400
  BorderStyle = bsSizeable
  Caption = 'Add Group Items'
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Position = poScreenCenter
  OnCloseQuery = FormCloseQuery
  OnCreate = FormCreate
  OnDestroy = FormDestroy
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 356
    Height = 5
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
  end
  object Panel2: TPanel
    Left = 0
    Top = 5
    Width = 5
    Height = 328
    Align = alLeft
    BevelOuter = bvNone
    TabOrder = 1
  end
  object Panel3: TPanel
    Left = 351
    Top = 5
    Width = 5
    Height = 328
    Align = alRight
    BevelOuter = bvNone
    TabOrder = 2
  end
  object Panel4: TPanel
    Left = 0
    Top = 333
    Width = 356
    Height = 34
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 3
    object btnOk: TButton
      Left = 192
      Top = 6
      Width = 76
      Height = 23
      Caption = 'OK'
      Default = True
      ModalResult = 1
      TabOrder = 0
    end
    object btnCancel: TButton
      Left = 275
      Top = 6
      Width = 76
      Height = 23
      Cancel = True
      Caption = 'Cancel'
      ModalResult = 2
      TabOrder = 1
    end
  end
  object Panel5: TPanel
    Left = 5
    Top = 5
    Width = 346
    Height = 328
    Align = alClient
    BevelOuter = bvNone
    TabOrder = 4
    object lbGroupItems: TListBox
      Left = 0
      Top = 0
      Width = 346
      Height = 328
      Align = alClient
      MultiSelect = True
      Style = lbOwnerDrawVariable
      TabOrder = 0
      OnDrawItem = lbGroupItemsDrawItem
      OnMeasureItem = lbGroupItemsMeasureItem
    end
  end
end
