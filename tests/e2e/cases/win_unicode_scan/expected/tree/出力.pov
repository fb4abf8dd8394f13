#declare TexturesCount = 2;
#declare TextureNr = int(2*clock+1.5);
// テンプレート
#version 3.7;

// *************************************************************
// The following code was inserted by SWATCHER

#switch (TextureNr)
  #case (1)
    #declare TextureFile = "ñandú.inc"
    #declare Texture = texture { T_Latin }
    #declare TextureName = "T_Latin"
    #break
  #case (2)
    #declare TextureFile = "日本.inc"
    #declare Texture = texture { T_Nihon }
    #declare TextureName = "T_Nihon"
    #break
#end
#ifdef (TextureNr)
  #debug concat(">>>>>>>> Texture nr. ", str(TextureNr, 0, 0), ": ")
#end
#ifdef (TextureName)
  #debug concat("\"", TextureName, "\" from file \"", TextureFile, "\"\n")
#end
// End of code inserted by SWATCHER
// *************************************************************

camera { location <0, 0, -4> look_at 0 }
sphere { 0, 1 texture { Texture } }
