object OtherModule: TOtherModule
  object Target: TGadget
    Word = 0
    Caption = 'Cel'
  end
end
