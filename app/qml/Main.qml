import QtQuick
import QtQuick.Controls.Material
ApplicationWindow { visible: true; width: 400; height: 800; title: "Kolavia Yaoundé"
  Label { anchors.centerIn: parent; text: "explore"; font.family: "Material Icons"; font.pixelSize: 64 } }
