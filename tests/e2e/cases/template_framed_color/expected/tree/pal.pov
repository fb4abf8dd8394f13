
// *************************************************************
// The following code was inserted by SWATCHER
#declare ColorsCount = 3;
#declare ColorNr = int(4*clock+1.5);
// End of code inserted by SWATCHER
// *************************************************************
#version 3.7;
#declare Shown = 0;

// *************************************************************
// The following code was inserted by SWATCHER

  #switch (ColorNr)
    #case (1)
      #declare ColorFile = "palette.inc"
      #declare Color = color Dusk;
      #declare ColorName = "Dusk"
      #break
    #case (2)
      #declare ColorFile = "palette.inc"
      #declare Color = color Moss;
      #declare ColorName = "Moss"
      #break
    #case (3)
      #declare ColorFile = "palette.inc"
      #declare Color = color Sand;
      #declare ColorName = "Sand"
      #break
  #end
  #ifdef (ColorNr)
    #debug concat(">>>>>>>> Color nr. ", str(ColorNr, 0, 0), ": ")
  #end
  #ifdef (ColorName)
    #debug concat("\"", ColorName, "\" from file \"", ColorFile, "\"\n")
  #end
// End of code inserted by SWATCHER
// *************************************************************

sphere { 0, 1 pigment { color Color } }
