// template.pov -- a scene of your own around each texture of the sample
// library, one texture per image:
//
//   swatcher 'examples/library/*.inc' -R -Texamples/template -Omine
//   povray mine.ini +Lexamples/library +Lexamples/library/metals
//
// swatcher declares TexturesCount and TextureNr above this file's first
// line and puts the code that declares Texture, TextureName and TextureFile
// for sample TextureNr in place of the marker line below. It includes no
// files itself: every file that declares a texture shown here, and every
// file those need, must be included before the marker.

global_settings { assumed_gamma 1.0 }

#include "colors.inc"
#include "textures.inc"

// The sample library; POV-Ray finds these through its library path (+L).
#include "brushed.inc"
#include "glazes.inc"
#include "normals.inc"
#include "palette.inc"
#include "stones_extra.inc"
#include "woods_extra.inc"

// The marker: exactly these two words, without quotes.
#include swatcher

camera {
  location <0, 1.6, -6>
  look_at <0, 0.65, 0>
  angle 36
}

light_source { <-4, 6, -5> color White }
light_source { <5, 3, -2> color rgb 0.35 shadowless }

background { color rgb <0.16, 0.18, 0.22> }

plane {
  y, 0
  pigment { checker color rgb 0.85 color rgb 0.6 scale 0.5 }
  finish { diffuse 0.8 }
}

// The sample: a sphere resting on the floor.
sphere {
  <0, 0.9, 0>, 0.9
  texture { Texture }
}

// A plate in front of it with its name and the file that declares it.
box {
  <-1.5, 0, -1.45>, <1.5, 0.42, -1.4>
  pigment { color rgb 0.08 }
}
#declare LabelFont = "COURBD.TTF";
text {
  ttf LabelFont TextureName 0.02, 0
  scale 0.15
  translate <-0.045 * strlen(TextureName), 0.22, -1.47>
  pigment { color White }
  finish { ambient 1 diffuse 0 }
}
text {
  ttf LabelFont TextureFile 0.02, 0
  scale 0.11
  translate <-0.033 * strlen(TextureFile), 0.07, -1.47>
  pigment { color rgb <1, 0.85, 0.5> }
  finish { ambient 1 diffuse 0 }
}
