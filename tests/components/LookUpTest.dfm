object DM_LookUpTest: TDM_LookUpTest
  object ActionList1: TActionList
    object A_ZoomIn: TAction
      Caption = 'Powiększ'
      Hint = 'Powiększ rysunek'
    end
    object A_ZoomOut: TAction
      Caption = 'Pomniejsz'
    end
  end
  object LU_Base: TLookUp
    Caption = 'Typy'
    Columns = 2
    AddEditItem = False
    Items.Items = (
      'Zawór'
      ''
      'Z'
      3
      True
      -1
      False
      'Kurek'
      ''
      'K'
      9
      True
      -1
      False)
  end
  object SL_Sub: TSubLookUp
    Columns = 0
    AddEditItem = False
    LookUp = LU_Base
    ItemsSubSet.SubSet = {
      0802000000000000000000000000000000000000000000000001000000000000}
  end
  object STL_Rooms: TStringsLookUp
    Columns = 0
    AddEditItem = False
    DisplayStyle = dsCaption
    ItemsStr.Strings = (
      'Pokój'
      'Salon'
      'Biuro')
  end
  object NL_Share: TNumLookUp
    Columns = 0
    MinValue = 5.0
    MaxValue = 100.0
    Increment = 5.0
    DisplayLength = 5
    CaptionMask = '%S %%'
    HintMask = 'Udział mocy grzejnika %S %%'
    AddEditItem = False
  end
  object CL_Colour: TColorLookUp
    Columns = 0
    AddByLayer = True
    RGBColors = True
  end
  object FS_Style: TFontStyleLookUp
    Columns = 0
    AddByLayer = True
  end
  object AL_Zoom: TActionsLookUp
    Columns = 2
    object AC_1: TActionContainer
      Action = A_ZoomIn
    end
    object AC_2: TActionContainer
      Action = A_ZoomOut
    end
  end
end
