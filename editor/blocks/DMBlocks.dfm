object DM_Blocks: TDM_Blocks
  OldCreateOrder = False
  Left = 420
  Top = 220
  Height = 300
  Width = 400
  object ImageList1: TImageList
  end
  object Cat_Blocks0: TCat
    Caption = 'Bloki 1'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object Cat_Blocks1: TCat
    Caption = 'Bloki 2'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object Cat_Blocks2: TCat
    Caption = 'Bloki 3'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object Cat_Blocks3: TCat
    Caption = 'Bloki 4'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object Cat_Blocks4: TCat
    Caption = 'Bloki 5'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object Cat_Blocks5: TCat
    Caption = 'Bloki 6'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object Cat_Blocks6: TCat
    Caption = 'Bloki 7'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object Cat_Blocks7: TCat
    Caption = 'Bloki 8'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object Cat_Blocks8: TCat
    Caption = 'Bloki 9'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object Cat_Blocks9: TCat
    Caption = 'Bloki 10'
    System = False
    Images = ImageList1
    ImageIndex = 0
    TabImageIndex = 0
  end
  object LookUpAppl: TLookUp
    Columns = 0
    AddEditItem = False
    Images = ImageList1
  end
  object LookUpSystem: TLookUp
    Columns = 0
    AddEditItem = False
    Images = ImageList1
  end
  object GraphCatDlg: TGraphKatalogDlg
    CatLookUp = LookUpAppl
    Title = 'Bloki'
    Options = [voEditBtn, voDeleteBtn, voSeltyp, voSmallPict, voPreview, voAutoScale, voOpenBtn, voSaveBtn]
  end
  object R_Config: TQVDBRecord
    object PF_BlockSFileName: TEventStringField
      Caption = 'Plik z Blokami'
      OnGetText = PF_BlockSFileNameGetText
      OnSetText = PF_BlockSFileNameSetText
    end
  end
end
