import QtQuick
import Kolavia

// Lays its children out in rows like Flow, each row centred.
Item {
    id: flow

    property real spacing: AppTheme.spacingL
    property real rowSpacing: AppTheme.spacingL

    function relayout() {
        // Also reached from children's signals while the item is being torn down.
        const items = flow ? flow.children : undefined
        if (!items)
            return
        const rows = []
        let row = []
        let rowWidth = 0
        for (let i = 0; i < items.length; ++i) {
            const child = items[i]
            if (!child.visible)
                continue
            const needed = row.length === 0 ? child.implicitWidth : rowWidth + spacing + child.implicitWidth
            if (row.length > 0 && needed > width) {
                rows.push({ items: row, width: rowWidth })
                row = []
                rowWidth = child.implicitWidth
            } else {
                rowWidth = needed
            }
            row.push(child)
        }
        if (row.length > 0)
            rows.push({ items: row, width: rowWidth })

        let y = 0
        for (const r of rows) {
            let x = Math.max(0, (width - r.width) / 2)
            let rowHeight = 0
            for (const child of r.items) {
                child.x = x
                child.y = y
                child.width = child.implicitWidth
                child.height = child.implicitHeight
                x += child.implicitWidth + spacing
                rowHeight = Math.max(rowHeight, child.implicitHeight)
            }
            y += rowHeight + rowSpacing
        }
        implicitHeight = rows.length > 0 ? y - rowSpacing : 0
    }

    onWidthChanged: relayout()
    Component.onCompleted: {
        for (let i = 0; i < children.length; ++i) {
            children[i].implicitWidthChanged.connect(relayout)
            children[i].visibleChanged.connect(relayout)
        }
        relayout()
    }
}
