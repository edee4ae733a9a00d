object WarmProbeBase: TWarmProbeBase
  object Extra: TWarmProbeExtra
  end
end
